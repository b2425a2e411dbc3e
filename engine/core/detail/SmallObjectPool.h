#pragma once
#include <cstddef>

namespace engine {

// Components are allocated from per-size slabs, so the components made one
// after another lie one after another in memory and the frame loop walks them
// with the prefetcher's help instead of chasing scattered heap blocks.
// Sanitizer builds use the plain heap, so use-after-free stays detectable.
struct SmallObjectPool {
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
