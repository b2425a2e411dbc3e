#pragma once
// Counts the heap allocations made through operator new in the binary that
// links swaystack_alloc_counter (it replaces the global operator new), so a
// test or a benchmark can show that a frame allocates nothing.
#include <cstdint>

namespace test_support {

// Allocations since the program started.
std::uint64_t AllocationCount();

}  // namespace test_support
