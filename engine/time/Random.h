#pragma once
#include <cstdint>

namespace engine {

// The one shared random generator (PCG32), seedable for reproducible runs.
struct Random {
  static void InitState(std::uint64_t seed);
  // Uniform in [a, b], both ends included.
  static float Range(float a, float b);
  // Uniform in [a, b), b excluded; returns a when b <= a.
  static int Range(int a, int b);
  // Uniform in [0, 1].
  static float value();
  static std::uint32_t NextUInt();
};

}  // namespace engine
