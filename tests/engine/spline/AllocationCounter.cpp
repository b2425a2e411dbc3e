/*
 * Replaces the global allocation functions of the binary it is linked into: each plain operator
 * new raises a counter that AllocationCount reads, and the array form forwards to it, so it too
 * counts once.
 */
#include "tests/engine/spline/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::uint64_t g_allocations = 0;  // tests run on one thread
}

namespace engine::test {
std::uint64_t AllocationCount() { return g_allocations; }
}  // namespace engine::test

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
