#pragma once
// Counts heap allocations made through operator new in this test binary, so
// tests can show that a per-frame update allocates nothing.
#include <cstdint>

namespace engine::test {
std::uint64_t AllocationCount();
}
