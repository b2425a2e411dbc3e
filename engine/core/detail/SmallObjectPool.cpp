/*
 * Serves small allocations from per-size free lists and slabs, and passes zero-sized and larger
 * requests to the global heap. A request is rounded up to a size class, then takes the most
 * recently freed block of that class, or else the next unused piece of its newest slab. Freed
 * blocks go back to their class list, while the slabs stay owned by the shared pools.
 */
#include "engine/core/detail/SmallObjectPool.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_OFF 1
#endif

namespace engine {
#ifndef ENGINE_POOL_OFF
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kBlocksPerSlab = 128;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* freeList = nullptr;
  std::byte* bump = nullptr;  // unused tail of the newest slab
  std::byte* bumpEnd = nullptr;
};

struct Pools {
  SizeClass classes[kClasses];
  std::vector<std::unique_ptr<std::byte[]>> slabs;
};

Pools& pools() {
  static Pools p;
  return p;
}

}  // namespace
#endif

void* SmallObjectPool::Allocate(std::size_t size) {
#ifdef ENGINE_POOL_OFF
  return ::operator new(size);
#else
  if (size == 0 || size > kMaxPooled) return ::operator new(size);
  // Rounds up to whole granules: 40 bytes give (40 + 15) / 16 - 1 = class 2, with 48-byte blocks;
  // 1024 gives 63, the last class.
  const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
  const std::size_t blockSize = (cls + 1) * kGranule;
  SizeClass& sc = pools().classes[cls];
  if (sc.freeList) {
    FreeBlock* b = sc.freeList;
    sc.freeList = b->next;
    return b;
  }
  if (sc.bump == sc.bumpEnd) {
    auto slab = std::make_unique<std::byte[]>(blockSize * kBlocksPerSlab);
    sc.bump = slab.get();
    sc.bumpEnd = sc.bump + blockSize * kBlocksPerSlab;
    pools().slabs.push_back(std::move(slab));
  }
  void* p = sc.bump;
  sc.bump += blockSize;
  return p;
#endif
}

// The size must be the one given to Allocate, since it alone decides between heap and pool and
// picks the list.
void SmallObjectPool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
#ifdef ENGINE_POOL_OFF
  ::operator delete(p);
  (void)size;
#else
  if (size == 0 || size > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pools().classes[cls].freeList;
  pools().classes[cls].freeList = b;
#endif
}

}  // namespace engine
