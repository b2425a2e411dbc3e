#pragma once
#include <cstdint>

// Heap allocations made through this binary's operator new since it started.
namespace bench {
std::uint64_t AllocationCount();
}
