/*
 * Checks curve evaluation by comparing results with values worked out by hand. Curves come from
 * key lists or from the Constant, Linear and EaseInOut helpers, and most checks go through
 * ExpectSamples, which allows an error of 1e-6. Keys read as time, value, arriving slope, leaving
 * slope. The cases cover the space before, between and after the keys, keys sharing one time, and
 * input that is not finite.
 */
#include "engine/tween/Curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

struct Sample {
  float t;
  float expected;
};

void ExpectSamples(const Curve& curve, const std::vector<Sample>& samples) {
  for (const Sample& s : samples) EXPECT_NEAR(curve.Evaluate(s.t), s.expected, 1e-6f) << "t " << s.t;
}

TEST(Curve, EmptyCurveIsZeroEverywhere) {
  const Curve curve;
  EXPECT_TRUE(curve.IsEmpty());
  ExpectSamples(curve, {{-1, 0}, {0, 0}, {0.5f, 0}, {7, 0}});
}

TEST(Curve, SingleKeyHoldsItsValue) {
  // Both slopes are 1, so extending the key along them would give 4.5 - 5 = -0.5 at t = -3;
  // holding the value gives 4.5.
  const Curve curve{{2.0f, 4.5f, 1.0f, 1.0f}};
  ExpectSamples(curve, {{-3, 4.5f}, {2, 4.5f}, {9, 4.5f}});
}

TEST(Curve, ConstantHelper) { ExpectSamples(Curve::Constant(3), {{-5, 3}, {0, 3}, {0.5f, 3}, {10, 3}}); }

TEST(Curve, LinearHelperIsAStraightLineClampedOutside) {
  ExpectSamples(Curve::Linear(0, 0, 2, 4), {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 4}});
  // Falling and offset in time.
  ExpectSamples(Curve::Linear(1, 10, 5, 2), {{0, 10}, {2, 8}, {4, 4}, {6, 2}});
}

TEST(Curve, EaseInOutHelperIsSmoothstep) {
  // Zero tangents at both ends make the Hermite segment 3s^2 - 2s^3.
  ExpectSamples(Curve::EaseInOut(0, 0, 1, 1), {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
  // Scaled to [2, 4] x [1, 5]: at t = 2.5 (s = 0.25) the value is 1 + 4 * 0.15625.
  ExpectSamples(Curve::EaseInOut(2, 1, 4, 5), {{1, 1}, {2.5f, 1.625f}, {3, 3}, {4, 5}, {6, 5}});
}

TEST(Curve, HermiteUsesTangentsScaledBySegmentLength) {
  // Both values 0, slope 1 leaving and arriving: h10 + h11 = 2s^3 - 3s^2 + s.
  const Curve bump{{0, 0, 0, 1}, {1, 0, 1, 0}};
  ExpectSamples(bump, {{0.25f, 0.09375f}, {0.5f, 0.0f}, {0.75f, -0.09375f}});
  // A segment of length 2: tangent 2 leaving (1, 1). At s = 0.5:
  // 0.5 * 1 + 0.125 * (2 * 2) + 0.5 * 5 - 0.125 * (2 * 0) = 3.5.
  const Curve wide{{2, 1, 0, 2}, {4, 5, 0, 0}};
  ExpectSamples(wide, {{3, 3.5f}});
}

TEST(Curve, PicksTheSegmentAroundT) {
  const Curve hill{{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}};
  // At t = 1.75 the falling segment is at s = 0.75, where smoothstep is 0.84375, so 10 * 0.15625 =
  // 1.5625 remains.
  ExpectSamples(hill, {{0.5f, 5}, {1, 10}, {1.5f, 5}, {1.75f, 10 * (1 - 0.84375f)}, {2.5f, 0}});
}

TEST(Curve, KeysAreKeptInTimeOrder) {
  Curve curve{{1, 10, 0, 0}, {0, 0, 0, 0}};
  ASSERT_EQ(curve.Keys().size(), 2u);
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-6f);
  // The new key must land between the existing two; appended at the end it would break the time
  // order that picking a segment relies on.
  curve.AddKey({0.5f, 20, 0, 0});
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[1].value, 20.0f);
  EXPECT_EQ(curve.Evaluate(0.5f), 20.0f);
}

TEST(Curve, KeysAtOneTimeMakeAStep) {
  // Both ends share time 1, so the segment has no length to divide by. The earlier key holds
  // before t = 1 and the later one applies from t = 1 on.
  const Curve step = Curve::Linear(1, 0, 1, 5);
  ExpectSamples(step, {{0, 0}, {0.999f, 0}, {1, 5}, {2, 5}});
  // A step between two segments.
  const Curve inner{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 0}};
  ExpectSamples(inner, {{0.5f, 0}, {1, 4}, {1.5f, 4}});
}

TEST(Curve, NonFiniteInputIsClamped) {
  const Curve curve = Curve::Linear(0, 2, 1, 6);
  // NaN compares false with everything, so it needs a defined result: the first key's value, as
  // for negative infinity.
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
  EXPECT_EQ(curve.Evaluate(-std::numeric_limits<float>::infinity()), 2.0f);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 6.0f);
}

}  // namespace
}  // namespace engine
