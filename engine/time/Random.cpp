/*
 * Every draw advances one PCG32 state shared by all callers, so a result depends on the seed and
 * on the number of draws before it. Without a call to InitState the sequence starts from the fixed
 * defaults and is the same in each run.
 */
#include "engine/time/Random.h"

namespace engine {
namespace {

struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot. The mask turns the left shift into 0 when rot is 0, because shifting
    // 32 bits by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32 g_rng;

}  // namespace

void Random::InitState(std::uint64_t seed) {
  g_rng.state = 0;
  g_rng.inc = (seed << 1u) | 1u;
  g_rng.Next();
  g_rng.state += seed;
  g_rng.Next();
}

std::uint32_t Random::NextUInt() { return g_rng.Next(); }

float Random::value() {
  // 24 bits over 2^24 - 1 so both 0 and 1 can come out.
  const std::uint32_t bits = g_rng.Next() >> 8;
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Subtracting in 64 bits keeps the widest int range from overflowing. With a = 10, b = 16 and a
  // draw of 2^31, r is 3 and the result 13.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift keeps it unbiased enough for game use and branch-free.
  const std::uint64_t r = (static_cast<std::uint64_t>(g_rng.Next()) * span) >> 32;
  return static_cast<int>(a + static_cast<std::int64_t>(r));
}

}  // namespace engine
