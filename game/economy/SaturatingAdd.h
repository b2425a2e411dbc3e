#pragma once
#include <cstdint>
#include <limits>

namespace game {

// a + b, held inside the int range: totals read from a damaged store, or
// awards and prices set to huge values, never overflow.
inline int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace game
