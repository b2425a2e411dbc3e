/*
 * Checks that reseeding the shared static generator replays its sequence exactly and that both
 * Range overloads respect their bounds.
 */
#include <gtest/gtest.h>

#include "engine/time/Random.h"

using engine::Random;

TEST(Random, SeededSequencesRepeat) {
  Random::InitState(42);
  std::vector<float> a;
  for (int i = 0; i < 10; ++i) a.push_back(Random::value());
  Random::InitState(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::value(), a[static_cast<std::size_t>(i)]);
}

// Integer arguments exclude the upper end and float arguments may reach it. An empty integer
// range, as in Range(5, 5), returns its lower bound.
TEST(Random, RangesKeepTheirBounds) {
  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int n = Random::Range(0, 3);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3) << "the integer range excludes its upper end";
    sawLow |= n == 0;
    sawHigh |= n == 2;
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);
}
