/*
 * Reads RoadSpline by distance along the road and checks position, tangent, up and rotation
 * against roads whose shape is known, such as straights and quarter circles. The tests build a
 * spline from bare points or full knots, then sample it; the knots are checked as the spline is
 * built. Later tests feed too few knots, bad knots and bad distances and compare the log lines. To
 * catch lines written by the constructor, the LogCapture has to exist before the spline does.
 */
#include "engine/spline/RoadSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/VectorMath.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using test_support::AngleDegrees;
using test_support::ExpectNear;

// Knots every `stepDegrees` on a radius-10 quarter circle that starts at the
// origin heading +z and turns right, ending at (10, 0, 10) heading +x.
std::vector<Vector3> QuarterCircle(int stepDegrees) {
  // `stepDegrees` has to divide 90, or the last knot stops short of (10, 0, 10), which the tests
  // take as the end. A step of 15 gives 7 knots; the one at 45 degrees is (2.93, 0, 7.07).
  std::vector<Vector3> knots;
  for (int a = 0; a <= 90; a += stepDegrees) {
    const float t = static_cast<float>(a) * kDeg2Rad;
    knots.push_back({10 - 10 * std::cos(t), 0, 10 * std::sin(t)});
  }
  return knots;
}

// A 100 m straight, a radius-10 right turn with knots every 15 degrees, and a
// 100 m straight; the turn's ends fix their tangents along the straights.
std::vector<RoadKnot> StraightTurnStraight() {
  std::vector<RoadKnot> knots;
  // A zero tangent leaves the spline to choose one itself; a non-zero one fixes the direction at
  // that knot.
  auto add = [&](Vector3 p, Vector3 tangent = Vector3(0)) {
    RoadKnot k;
    k.position = p;
    k.tangent = tangent;
    knots.push_back(k);
  };
  add({0, 0, 0}, {0, 0, 1});
  for (int a = 0; a <= 90; a += 15) {
    const float t = static_cast<float>(a) * kDeg2Rad;
    // The turn's ends head along +z at (0, 0, 100) and along +x at (10, 0, 110), the same as the
    // straights they join. Tangents taken from the neighbouring knots would lean into the bend and
    // bow the straights.
    const bool end = a == 0 || a == 90;
    add({10 - 10 * std::cos(t), 0, 100 + 10 * std::sin(t)},
        end ? Vector3(a == 0 ? 0 : 1, 0, a == 0 ? 1 : 0) : Vector3(0));
  }
  add({110, 0, 110}, {1, 0, 0});
  return knots;
}

struct StraightCase {
  const char* name;
  Vector3 start;
  Vector3 direction;           // unit
  std::vector<float> offsets;  // knot distances from start, increasing, last = 100
};

TEST(RoadSplineTest, StraightSplineIsMeasuredAndWalkedByDistance) {
  const Vector3 diagonal = Vector3(3, 0, 4) / 5.0f;
  const std::vector<StraightCase> cases = {
      {"two knots along z", {0, 0, 0}, {0, 0, 1}, {0, 100}},
      {"uneven knots along z", {0, 0, 0}, {0, 0, 1}, {0, 40, 100}},
      {"four knots on a diagonal, raised", {1, 2, 3}, diagonal, {0, 7, 30, 100}},
      {"climbing", {0, 0, 0}, glm::normalize(Vector3(0, 1, 2)), {0, 50, 100}},
  };
  for (const StraightCase& c : cases) {
    std::vector<Vector3> knots;
    for (float s : c.offsets) knots.push_back(c.start + c.direction * s);
    const RoadSpline spline(knots);
    EXPECT_NEAR(spline.Length(), 100.0f, 1e-4f) << c.name;
    for (float d : {0.0f, 12.5f, 40.0f, 77.25f, 100.0f}) {
      // Uneven knots would upset a read by curve parameter but not one by distance: on the
      // diagonal (0.6, 0, 0.8) from (1, 2, 3), d = 40 has to give (25, 2, 35).
      ExpectNear(spline.Position(d), c.start + c.direction * d, 2e-4f, c.name);
      ExpectNear(spline.Tangent(d), c.direction, 1e-5f, c.name);
    }
  }
}

TEST(RoadSplineTest, QuarterCircleHasQuarterCircumferenceAndTurnsNinetyDegrees) {
  // A Catmull-Rom through points of a circle converges on it with the fourth
  // power of the knot step; the tolerances are a little above the errors seen
  // (about 1.0e-3, 2.0e-4 and 1.2e-5 m for 15, 10 and 5 degrees).
  struct Case {
    int stepDegrees;
    float lengthTolerance;
    float tangentToleranceDegrees;
  };
  const float quarter = kPi * 10 / 2;
  for (const Case& c : {Case{15, 1.5e-3f, 0.5f}, Case{10, 3e-4f, 0.15f}, Case{5, 3e-5f, 0.05f}}) {
    const RoadSpline spline(QuarterCircle(c.stepDegrees));
    EXPECT_NEAR(spline.Length(), quarter, c.lengthTolerance) << c.stepDegrees;
    EXPECT_LT(AngleDegrees(spline.Tangent(0), {0, 0, 1}), c.tangentToleranceDegrees) << c.stepDegrees;
    EXPECT_LT(AngleDegrees(spline.Tangent(spline.Length()), {1, 0, 0}), c.tangentToleranceDegrees);
    // On a circle the heading is distance / radius; it must turn steadily.
    for (int i = 0; i <= 20; ++i) {
      const float d = spline.Length() * static_cast<float>(i) / 20;
      const Vector3 t = spline.Tangent(d);
      // Measured from +z toward +x, so x is the first argument. Halfway round, d = 7.854 should
      // give 0.7854 radians, or 45 degrees.
      const float heading = std::atan2(t.x, t.z) * kRad2Deg;
      EXPECT_NEAR(heading, d / 10 * kRad2Deg, 2 * c.tangentToleranceDegrees) << c.stepDegrees << " at " << d;
      EXPECT_NEAR(glm::length(spline.Position(d) - Vector3(10, 0, 0)), 10.0f, 2e-3f);
    }
  }
}

TEST(RoadSplineTest, DistanceIsArcLengthOnARoadOfStraightsAndATurn) {
  const RoadSpline spline(StraightTurnStraight());
  EXPECT_NEAR(spline.Length(), 200 + kPi * 5, 1e-3f);
  // Fixed tangents keep the straights straight.
  for (float d : {0.0f, 25.0f, 60.0f, 99.0f}) ExpectNear(spline.Position(d), {0, 0, d}, 1e-4f);
  // This is 30 back from (110, 0, 110) along the last straight. An error in the turn's measured
  // length would shift this point, which the checks on the first straight cannot see.
  ExpectNear(spline.Position(spline.Length() - 30), {80, 0, 110}, 2e-3f);
  // Each short step along the curve covers its own length in space: this is
  // what "by distance" means, and it fails if the table is off anywhere.
  const float step = 0.05f;
  float walked = 0;
  Vector3 previous = spline.Position(0);
  for (float d = step; d <= spline.Length(); d += step) {
    const Vector3 p = spline.Position(d);
    // The chord is close enough to the arc: on radius 10 a step of 0.05 is longer than its chord
    // by about 0.05^3 / 2400, or 5e-8, far below the tolerance of 2e-4.
    const float chord = glm::length(p - previous);
    EXPECT_NEAR(chord, step, 2e-4f) << "at " << d;
    walked += chord;
    previous = p;
  }
  // The loop stops within about a step of the end; this adds the rest, which would otherwise be
  // missing from the total.
  walked += glm::length(spline.Position(spline.Length()) - previous);
  EXPECT_NEAR(walked, spline.Length(), 1e-3f);
}

TEST(RoadSplineTest, PassesThroughEveryKnotWithAContinuousTangent) {
  const std::vector<Vector3> knots = {{0, 0, 0}, {2, 1, 10}, {-3, 2, 14}, {-4, 2, 30}, {6, 0, 31}, {6, -1, 40}};
  const RoadSpline spline(knots);
  ASSERT_EQ(spline.KnotCount(), knots.size());
  EXPECT_FLOAT_EQ(spline.KnotDistance(0), 0.0f);
  EXPECT_FLOAT_EQ(spline.KnotDistance(knots.size() - 1), spline.Length());
  for (std::size_t i = 0; i < knots.size(); ++i) {
    const float d = spline.KnotDistance(i);
    if (i > 0) {
      // The curve between two knots cannot be shorter than the straight line between them, 10.247
      // for the first pair; 1e-4 allows for rounding.
      EXPECT_GT(d, spline.KnotDistance(i - 1) + glm::length(knots[i] - knots[i - 1]) - 1e-4f);
    }
    ExpectNear(spline.Position(d), knots[i], 1e-4f, "knot");
    if (i == 0 || i + 1 == knots.size()) continue;
    // Compares directions a millimetre each side of an inner knot, where a kink would show as a
    // jump. The end knots are skipped because the road lies on one side of them only.
    EXPECT_LT(AngleDegrees(spline.Tangent(d - 1e-3f), spline.Tangent(d + 1e-3f)), 0.1f) << "knot " << i;
  }
}

TEST(RoadSplineTest, UpStaysUnitAndOrthogonalToTheTangent) {
  std::vector<RoadKnot> knots(5);
  const Vector3 positions[] = {{0, 0, 0}, {5, 3, 20}, {20, 6, 25}, {22, 2, 40}, {10, 0, 50}};
  // Several of these are neither of length 1 nor at right angles to the road, so the spline has to
  // normalise them and take out the part along the tangent.
  const Vector3 ups[] = {{0, 1, 0}, {0.3f, 1, 0}, {0, 1, -0.5f}, {0, 2, 0}, {-1, 1, 0}};
  const float rolls[] = {0, 10, -20, 35, 0};
  for (std::size_t i = 0; i < knots.size(); ++i) knots[i] = {positions[i], ups[i], rolls[i], Vector3(0)};
  const RoadSpline spline(knots);
  for (int i = 0; i <= 200; ++i) {
    const float d = spline.Length() * static_cast<float>(i) / 200;
    const RoadSample s = spline.Sample(d);
    EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(s.up, s.tangent), 0.0f, 1e-5f) << "at " << d;
    ExpectNear(Forward(s.rotation), s.tangent, 1e-5f, "forward");
    ExpectNear(engine::Up(s.rotation), s.up, 1e-5f, "up");
    // The road's up never flips under the car: it stays on the sky side.
    EXPECT_GT(s.up.y, 0.5f) << "at " << d;
  }
}

TEST(RoadSplineTest, RollAndKnotUpsBankTheRoad) {
  struct Case {
    const char* name;
    RoadKnot second;  // the first knot is the origin, flat
    Vector3 halfwayUp;
    Vector3 endUp;
  };
  // Sine and cosine of 45 degrees, the halfway bank when up turns by 90 over the 20 m. For roll
  // -60 the halfway bank is 30 to the other side, up (0.5, 0.866, 0), and the end is (0.866, 0.5,
  // 0).
  const float h = std::sqrt(0.5f);
  // Euler z sense: a positive roll tips up toward -x when heading +z.
  const std::vector<Case> cases = {
      {"roll 90", {{0, 0, 20}, {0, 1, 0}, 90, Vector3(0)}, {-h, h, 0}, {-1, 0, 0}},
      {"roll -60", {{0, 0, 20}, {0, 1, 0}, -60, Vector3(0)}, {0.5f, std::sqrt(0.75f), 0}, {std::sqrt(0.75f), 0.5f, 0}},
      {"up banked right", {{0, 0, 20}, {1, 0, 0}, 0, Vector3(0)}, {h, h, 0}, {1, 0, 0}},
      {"up not unit", {{0, 0, 20}, {0, 5, 0}, 0, Vector3(0)}, {0, 1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const RoadSpline spline(std::vector<RoadKnot>{RoadKnot{}, c.second});
    ExpectNear(spline.Up(0), {0, 1, 0}, 1e-5f, c.name);
    ExpectNear(spline.Up(10), c.halfwayUp, 1e-5f, c.name);
    ExpectNear(spline.Up(20), c.endUp, 1e-5f, c.name);
    const Quaternion expected = LookRotation({0, 0, 1}, {0, 1, 0}) * Euler(0, 0, c.second.roll);
    // The expected rotation starts from up = (0, 1, 0) and adds only the roll, so cases with
    // another knot up are left out. A quaternion and its negative are the same rotation, hence the
    // absolute dot product.
    if (c.second.up == Vector3(0, 1, 0)) {
      EXPECT_NEAR(std::abs(glm::dot(spline.Rotation(20), expected)), 1.0f, 1e-6f) << c.name;
    }
  }
}

TEST(RoadSplineTest, DistancesClampToTheEnds) {
  const RoadSpline spline(QuarterCircle(10));
  const float length = spline.Length();
  struct Case {
    float distance;
    float clampedTo;
  };
  for (const Case& c : {Case{-5, 0}, Case{-1e9f, 0}, Case{length + 5, length}, Case{1e9f, length}}) {
    // Length() is the table's double length rounded to float, hence the 1e-6.
    ExpectNear(spline.Position(c.distance), spline.Position(c.clampedTo), 1e-6f, "position");
    ExpectNear(spline.Tangent(c.distance), spline.Tangent(c.clampedTo), 1e-6f, "tangent");
    ExpectNear(spline.Up(c.distance), spline.Up(c.clampedTo), 1e-6f, "up");
  }
  // The loop compares the spline with itself; these two pin the ends to known points.
  ExpectNear(spline.Position(-5), {0, 0, 0}, 1e-6f);
  ExpectNear(spline.Position(length + 5), {10, 0, 10}, 1e-4f);
}

TEST(RoadSplineTest, SampleAgreesWithTheSingleReads) {
  const RoadSpline spline(StraightTurnStraight());
  // Covers both straights, two points inside the turn (which spans 100 to about 115.7) and both
  // ends. The tolerance of 0 below means Sample and the single reads have to give the very same
  // numbers.
  for (float d : {0.0f, 50.0f, 103.7f, 108.0f, 150.0f, spline.Length()}) {
    const RoadSample s = spline.Sample(d);
    ExpectNear(s.position, spline.Position(d), 0);
    ExpectNear(s.tangent, spline.Tangent(d), 0);
    ExpectNear(s.up, spline.Up(d), 0);
    EXPECT_EQ(s.rotation, spline.Rotation(d));
    EXPECT_NEAR(std::abs(glm::dot(s.rotation, LookRotation(s.tangent, s.up))), 1.0f, 1e-6f);
  }
}

TEST(RoadSplineTest, FewerThanTwoKnotsLogAndGiveAPoint) {
  struct Case {
    const char* name;
    std::vector<Vector3> knots;
    Vector3 point;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {0, 0, 0},
       "RoadSpline: 0 usable knot(s), at least 2 are needed; the road is a single point of length 0"},
      {"one knot", {{1, 2, 3}}, {1, 2, 3},
       "RoadSpline: 1 usable knot(s), at least 2 are needed; the road is a single point of length 0"},
  };
  for (const Case& c : cases) {
    // The constructor writes the line, so the capture has to be in place first. The reads that
    // follow must add none.
    LogCapture log;
    const RoadSpline spline(c.knots);
    EXPECT_TRUE(log.Contains(c.line)) << c.name;
    EXPECT_EQ(log.Lines().size(), 1u) << c.name;
    EXPECT_EQ(spline.Length(), 0.0f);
    for (float d : {-1.0f, 0.0f, 3.0f}) {
      const RoadSample s = spline.Sample(d);
      ExpectNear(s.position, c.point, 0, c.name);
      ExpectNear(s.tangent, {0, 0, 1}, 1e-6f, c.name);
      ExpectNear(s.up, {0, 1, 0}, 1e-6f, c.name);
      EXPECT_NEAR(std::abs(glm::dot(s.rotation, IdentityRotation())), 1.0f, 1e-6f);
    }
    EXPECT_EQ(log.Lines().size(), 1u) << "reads of a built point do not log";
  }
}

TEST(RoadSplineTest, ReadingASplineThatWasNeverGivenKnotsLogsOnce) {
  LogCapture log;
  // Unlike a spline built from an empty list, this one logs at a read and not when built, and the
  // second read adds no line.
  const RoadSpline spline;
  ExpectNear(spline.Position(4), {0, 0, 0}, 0);
  ExpectNear(spline.Tangent(4), {0, 0, 1}, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "RoadSpline: read before any knots were set; the road is a point at the origin");
}

TEST(RoadSplineTest, BadKnotsAreDroppedOrRepairedWithOneLineEach) {
  std::vector<RoadKnot> knots = {
      {{0, 0, 0}, {0, 1, 0}, 0, Vector3(0)},  {{kNaN, 0, 5}, {0, 1, 0}, 0, Vector3(0)},
      {{0, 0, 10}, {0, 0, 0}, 0, Vector3(0)}, {{0, 0, 10}, {0, 1, 0}, 0, Vector3(0)},
      {{0, 0, 20}, {0, 1, 0}, kNaN, {kNaN, 0, 0}},
  };
  LogCapture log;
  const RoadSpline spline(knots);
  // Knot numbers are places in the input list, not among the kept knots: knot 4 is still called 4
  // though 1 and 3 are gone. A repeated position would make a segment of length 0, which has no
  // direction.
  const std::vector<std::string> expected = {
      "RoadSpline: knot 1 has a non-finite position; dropped",
      "RoadSpline: knot 2 has no usable up vector; using (0, 1, 0)",
      "RoadSpline: knot 3 repeats the previous knot's position; dropped",
      "RoadSpline: knot 4 has a non-finite roll; using 0",
      "RoadSpline: knot 4 has a non-finite tangent; using an automatic one",
  };
  EXPECT_EQ(log.Lines(), expected);
  // Knots 0, 2 and 4 remain, at z = 0, 10 and 20, so distance 15 lies midway along the second
  // segment.
  ASSERT_EQ(spline.KnotCount(), 3u);
  EXPECT_NEAR(spline.Length(), 20.0f, 1e-5f);
  ExpectNear(spline.Position(15), {0, 0, 15}, 1e-5f);
  ExpectNear(spline.Up(15), {0, 1, 0}, 1e-6f);
}

TEST(RoadSplineTest, NonFiniteDistanceLogsAndReadsTheStart) {
  const RoadSpline spline(QuarterCircle(15));
  LogCapture log;
  ExpectNear(spline.Position(kNaN), {0, 0, 0}, 1e-6f);
  EXPECT_TRUE(log.Contains("RoadSpline: non-finite distance; using 0"));
  // Infinity is not clamped to the end as 1e9 is; like NaN it reads the start.
  const Vector3 t = spline.Tangent(std::numeric_limits<float>::infinity());
  ExpectNear(t, spline.Tangent(0), 0);
}

TEST(RoadSplineTest, VerticalStretchStillHasAFrame) {
  // A lift shaft: the knots' up is parallel to the road itself.
  const RoadSpline spline(std::vector<Vector3>{{0, 0, 0}, {0, 10, 0}, {0, 20, 0}});
  for (float d : {0.0f, 5.0f, 20.0f}) {
    const RoadSample s = spline.Sample(d);
    ExpectNear(s.tangent, {0, 1, 0}, 1e-6f);
    // Taking the part along the tangent out of a parallel up leaves nothing, so the spline has to
    // find another. The test leaves the choice open and asks only for length 1 and a right angle.
    EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(s.up, s.tangent), 0.0f, 1e-5f);
    ExpectNear(Forward(s.rotation), s.tangent, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
