/*
 * Pins down the list, enum and vector helpers by comparing literal inputs with literal results.
 * The two tests that draw random numbers seed the static generator first, so a run repeats the
 * same sequence; the other tests need no set-up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/time/Random.h"
#include "game/util/EnumExtensions.h"
#include "game/util/ListExtensions.h"
#include "game/util/VectorExtensions.h"

using namespace game;
using List = std::vector<std::int32_t>;

namespace {
enum class TestFlags : std::int32_t { None = 0, A = 1, B = 2, C = 4 };
}
// The members stand in the order the flag test expects them back: 5 gives None, A, C, and B (2) is
// left out.
template <>
struct game::EnumValues<TestFlags> {
  static constexpr TestFlags values[] = {TestFlags::None, TestFlags::A, TestFlags::B, TestFlags::C};
};

namespace {

TEST(ListExtensions, IntersectionAndContainsAny) {
  // Both 2s of the first list are kept although the second list holds one, so this filters the
  // first list and is not a set intersection.
  EXPECT_EQ(ListExtensions::GetIntersectionList({1, 2, 2, 3}, {2, 3}), (List{2, 2, 3}));
  EXPECT_EQ(ListExtensions::GetIntersectionList({1, 2}, {}), List{});
  EXPECT_TRUE(ListExtensions::GetContainsAny({1, 2, 3}, {9, 3}));
  EXPECT_FALSE(ListExtensions::GetContainsAny({1, 2, 3}, {}));
  EXPECT_FALSE(ListExtensions::GetContainsAny({}, {1}));
}

TEST(ListExtensions, ShuffleKeepsTheElementsAndTheInput) {
  // A shuffle may return its input order, so the inequality below holds only for a seed that moves
  // something.
  engine::Random::InitState(3);
  const List input{5, 1, 4, 1, 3, 9, 2, 6};
  List shuffled = ListExtensions::Shuffle(input);
  EXPECT_EQ(input, (List{5, 1, 4, 1, 3, 9, 2, 6}));
  EXPECT_NE(shuffled, input) << "with this seed the order changes";
  // Sorting both sides compares contents without order, and the repeated 1 must still appear
  // twice.
  std::sort(shuffled.begin(), shuffled.end());
  List sorted = input;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(shuffled, sorted);
}

TEST(ListExtensions, PickRandomDrawsEveryIndexAndZeroForEmpty) {
  engine::Random::InitState(11);
  EXPECT_EQ(ListExtensions::PickRandom({}), 0);
  std::vector<int> seen(3, 0);
  // The draw returns an element, so subtracting 10 turns 10 to 12 into slots 0 to 2. An even
  // spread gives about 200 per slot.
  for (int i = 0; i < 600; ++i) ++seen[static_cast<std::size_t>(ListExtensions::PickRandom({10, 11, 12}) - 10)];
  for (int n : seen) EXPECT_GT(n, 100);
}

TEST(EnumExtensions, FlagsIncludeTheZeroMemberAndEverySetFlag) {
  const auto flags = EnumExtensions::GetFlags(static_cast<TestFlags>(1 | 4));
  EXPECT_EQ(flags, (std::vector<TestFlags>{TestFlags::None, TestFlags::A, TestFlags::C}));
  EXPECT_EQ(EnumExtensions::GetFlags(TestFlags::None), std::vector<TestFlags>{TestFlags::None});
}

TEST(VectorExtensions, RotateCounterClockwise) {
  const engine::Vector2 r = Vector2Extensions::Rotate({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  const engine::Vector2 back = Vector2Extensions::Rotate({0, 2}, -90);
  EXPECT_NEAR(back.x, 2, 1e-6);
  EXPECT_NEAR(back.y, 0, 1e-6);
}

TEST(VectorExtensions, RoundToIntSendsHalvesToEven) {
  // Exact halves go to the even neighbour: 0.5 to 0, 1.5 to 2, -2.5 to -2.
  EXPECT_EQ(Vector3Extensions::RoundToInt({0.5f, 1.5f, -2.5f}), engine::Vector3(0, 2, -2));
  EXPECT_EQ(Vector3Extensions::RoundToInt({2.5f, 0.49f, -0.51f}), engine::Vector3(2, 0, -1));
}

}  // namespace
