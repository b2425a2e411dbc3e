/*
 * Builds small roads from hand-written part descriptions and checks the geometry RoadLayout
 * derives from them. Each part gets a spline, a start distance, a length and an end pose, and the
 * next part continues from that pose. PlaceOnRoad then turns a distance along the whole road and a
 * sideways offset into a position and rotation, while Steps gives the boxes of the stairs. Roads
 * start at the origin heading along +z, with +x to the right, and headings are in degrees, growing
 * to the right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/levels/RoadLayout.h"
#include "tests/support/ExpectNear.h"

namespace content {
namespace {

using engine::Vector3;

constexpr float kPi = 3.14159265f;

using test_support::ExpectNear;

// These helpers fill RoadPartDescription by position: kind, length, angle, radius, rise, steps,
// step height, step depth. Reordering its fields would put the values in the wrong places, often
// without a compile error.
RoadPartDescription Straight(float length) { return {RoadPartKind::Straight, length}; }
RoadPartDescription Right(float angle, float radius) { return {RoadPartKind::Right, 0, angle, radius}; }
// The angle is given as a positive number for left turns too; the kind decides the direction.
RoadPartDescription Left(float angle, float radius) { return {RoadPartKind::Left, 0, angle, radius}; }
RoadPartDescription Hill(float length, float rise) { return {RoadPartKind::Hill, length, 0, 0, rise}; }
RoadPartDescription Stairs(int steps, float height, float depth) {
  return {RoadPartKind::Stairs, 0, 0, 0, 0, steps, height, depth};
}

// Measures the end by the spline's own length, not the part's length, so it can be compared
// independently with the end pose stored in the part.
Vector3 EndOf(const RoadPartLayout& part) { return part.spline->Position(part.spline->Length()); }
Vector3 EndTangent(const RoadPartLayout& part) { return part.spline->Tangent(part.spline->Length()); }

TEST(RoadLayoutTest, AStraightOfTwentyEndsTwentyAhead) {
  const RoadLayout road({Straight(20)}, 5);
  ASSERT_EQ(road.Parts().size(), 1u);
  const RoadPartLayout& part = road.Parts()[0];
  ExpectNear(part.spline->Position(0), {0, 0, 0}, 1e-6f);
  ExpectNear(EndOf(part), {0, 0, 20}, 1e-5f);
  ExpectNear(part.end.position, {0, 0, 20}, 1e-6f);
  EXPECT_FLOAT_EQ(part.end.heading, 0);
  EXPECT_NEAR(part.spline->Length(), 20, 1e-5f);
  EXPECT_FLOAT_EQ(road.Length(), 20);
}

TEST(RoadLayoutTest, ARightQuarterTurnOfRadiusTenAfterItEndsHeadingPlusX) {
  const RoadLayout road({Straight(20), Right(90, 10)}, 5);
  const RoadPartLayout& turn = road.Parts()[1];
  EXPECT_FLOAT_EQ(turn.start, 20);
  // A quarter of the circle of radius 10 is 2 * pi * 10 / 4, about 15.71 m.
  EXPECT_NEAR(turn.length, 5 * kPi, 1e-4f);
  ExpectNear(turn.spline->Position(0), {0, 0, 20}, 1e-5f);
  ExpectNear(EndOf(turn), {10, 0, 30}, 1e-4f);
  ExpectNear(EndTangent(turn), {1, 0, 0}, 1e-5f);
  EXPECT_NEAR(turn.end.heading, 90, 1e-5f);
  // The spline keeps to the circle about (10, 0, 20) all the way round.
  EXPECT_NEAR(turn.spline->Length(), 5 * kPi, 1e-3f);
  // Samples both ends and 39 places between them, so a spline that bulges between its control
  // points is caught even when its ends are right.
  for (int i = 0; i <= 40; ++i) {
    const float d = turn.spline->Length() * static_cast<float>(i) / 40;
    EXPECT_NEAR(glm::length(turn.spline->Position(d) - Vector3(10, 0, 20)), 10, 1e-3f) << d;
  }
}

TEST(RoadLayoutTest, ALeftQuarterTurnMirrorsTheRightOne) {
  const RoadLayout road({Left(90, 10)}, 5);
  ExpectNear(EndOf(road.Parts()[0]), {-10, 0, 10}, 1e-4f);
  ExpectNear(EndTangent(road.Parts()[0]), {-1, 0, 0}, 1e-5f);
  EXPECT_NEAR(road.Parts()[0].end.heading, -90, 1e-5f);
}

TEST(RoadLayoutTest, AHillRisesSmoothlyAndEndsLevel) {
  struct Case {
    float rise;
  };
  // The same checks run for a climb and a descent of 2 m.
  for (const Case c : {Case{2}, Case{-2}}) {
    const RoadLayout road({Straight(5), Hill(10, c.rise), Straight(5)}, 5);
    const RoadPartLayout& hill = road.Parts()[1];
    ExpectNear(EndOf(hill), {0, c.rise, 15}, 1e-5f);
    ExpectNear(EndOf(road.Parts()[2]), {0, c.rise, 20}, 1e-5f);
    // Level where it meets the straights, half way up in the middle.
    ExpectNear(hill.spline->Tangent(0), {0, 0, 1}, 1e-5f);
    ExpectNear(EndTangent(hill), {0, 0, 1}, 1e-5f);
    ExpectNear(road.PlaceOnRoad(10).position, {0, c.rise / 2, 10}, 1e-3f);
    // The height never overshoots: it only climbs (or only falls).
    float previous = 0;
    for (int i = 1; i <= 50; ++i) {
      const float y = road.PlaceOnRoad(5 + static_cast<float>(i) / 5).position.y;
      // Multiplying by the rise lets one test serve both directions: on the descent the height
      // change and the rise are both negative, so the product is still positive. The small
      // negative bound allows for rounding where the hill is nearly level.
      EXPECT_GE((y - previous) * c.rise, -1e-6f) << i;
      previous = y;
    }
  }
}

TEST(RoadLayoutTest, EachPartStartsWhereTheLastEndedHeadingTheSameWay) {
  // Between them the roads join every kind of part. In the second the heading goes 0, 60, -60 and
  // back to 0 before the stairs; in the third a hill lies on a heading of 30 degrees, so its rise
  // must work away from the z axis too.
  const std::vector<std::vector<RoadPartDescription>> roads = {
      {Straight(20), Right(90, 10), Straight(15)},
      {Straight(10), Right(60, 30), Left(120, 30), Right(60, 30), Stairs(4, 0.5f, 5)},
      {Hill(30, 3), Right(30, 50), Hill(40, -4), Left(45, 8), Straight(5)},
  };
  for (std::size_t r = 0; r < roads.size(); ++r) {
    const RoadLayout road(roads[r], 5);
    for (std::size_t i = 1; i < road.Parts().size(); ++i) {
      const RoadPartLayout& before = road.Parts()[i - 1];
      const RoadPartLayout& after = road.Parts()[i];
      const std::string where = "road " + std::to_string(r) + " part " + std::to_string(i);
      ExpectNear(after.spline->Position(0), EndOf(before), 1e-5f, where);
      // Equal tangents rule out a kink at the joint, which equal positions alone would let
      // through.
      ExpectNear(after.spline->Tangent(0), EndTangent(before), 1e-5f, where);
      EXPECT_FLOAT_EQ(after.start, before.start + before.length) << where;
    }
  }
}

TEST(RoadLayoutTest, PlaceOnRoadOnACurveStandsOffsetAlongTheRightVector) {
  // Half way round the right turn the heading is 45 degrees; the turn's
  // centre (10, 0, 20) lies to the right, so +1 m moves toward it.
  const RoadLayout road({Straight(20), Right(90, 10)}, 5);
  // The turn starts at 20 m and is 5 * pi long, so its middle is at about 27.85 m.
  const float middle = 20 + 2.5f * kPi;
  const float h = std::sqrt(0.5f);
  const RoadPlacement centre = road.PlaceOnRoad(middle);
  ExpectNear(centre.position, {10 - 10 * h, 0, 20 + 10 * h}, 1e-3f);
  const RoadPlacement right = road.PlaceOnRoad(middle, 1);
  // One metre to the right leaves 9 m to the centre of the turn, and one metre to the left makes
  // it 11 m, which is where the factors come from.
  ExpectNear(right.position, {10 - 9 * h, 0, 20 + 9 * h}, 1e-3f);
  const RoadPlacement left = road.PlaceOnRoad(middle, -1);
  ExpectNear(left.position, {10 - 11 * h, 0, 20 + 11 * h}, 1e-3f);
  EXPECT_EQ(right.part, 1u);
  ExpectNear(engine::Forward(right.rotation), {h, 0, h}, 1e-3f);
  ExpectNear(engine::Up(right.rotation), {0, 1, 0}, 1e-5f);
  ExpectNear(engine::Right(right.rotation), {h, 0, -h}, 1e-3f);
}

TEST(RoadLayoutTest, PlaceOnRoadCountsDistanceByTheParts) {
  const RoadLayout road({Straight(20), Right(90, 10), Straight(10)}, 5);
  const float turnEnd = 20 + 5 * kPi;
  EXPECT_EQ(road.PlaceOnRoad(19.99f).part, 0u);
  EXPECT_EQ(road.PlaceOnRoad(20).part, 1u);  // a boundary belongs to the later part
  // The turn ends at (10, 0, 30) heading along +x. Four metres on gives x 14, and right is now -z,
  // so an offset of 2 gives z 28.
  ExpectNear(road.PlaceOnRoad(turnEnd + 4, 2).position, {14, 0, 28}, 1e-3f);
  // Outside the road the place is clamped to its ends.
  ExpectNear(road.PlaceOnRoad(-5).position, {0, 0, 0}, 1e-6f);
  ExpectNear(road.PlaceOnRoad(1e9f).position, {20, 0, 30}, 1e-3f);
  EXPECT_EQ(road.PlaceOnRoad(1e9f).part, 2u);
}

TEST(RoadLayoutTest, StairsAreLevelRoadWithBoxesRisingStepByStep) {
  // After a hill up 2 m, four steps of 0.5 m by 5 m.
  const RoadLayout road({Straight(10), Hill(10, 2), Stairs(4, 0.5f, 5)}, 6);
  ASSERT_EQ(road.FirstStairs(), std::optional<std::size_t>(2));
  const RoadPartLayout& stairs = road.Parts()[2];
  // The spline under the stairs stays at the hill's height of 2 m for all 4 * 5 m; only the boxes
  // climb.
  ExpectNear(EndOf(stairs), {0, 2, 40}, 1e-5f);
  const std::vector<StepLayout> steps = road.Steps();
  ASSERT_EQ(steps.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const StepLayout& step = steps[static_cast<std::size_t>(i)];
    const float top = 0.5f * static_cast<float>(i + 1);
    EXPECT_EQ(step.part, 2u);
    EXPECT_EQ(step.step, i);
    EXPECT_FLOAT_EQ(step.distance, 20 + 5 * static_cast<float>(i) + 2.5f);
    ExpectNear(step.top, {0, 2 + top, 22.5f + 5 * static_cast<float>(i)}, 1e-4f);
    // Each box stands on the road and reaches up to its own top, so boxes grow instead of
    // floating. For the last one the height is 2 m, the top is at y 4 and the centre at y 3, with
    // z 37.5.
    ExpectNear(step.centre, {0, 2 + top / 2, 22.5f + 5 * static_cast<float>(i)}, 1e-4f);
    ExpectNear(step.size, {6, top, 5}, 1e-6f);
    ExpectNear(engine::Forward(step.rotation), {0, 0, 1}, 1e-5f);
  }
  EXPECT_FALSE(RoadLayout({Straight(10)}, 5).FirstStairs().has_value());
  EXPECT_TRUE(RoadLayout({Straight(10)}, 5).Steps().empty());
}

// The least distance across the ground between two places of a road more
// than two widths apart along it (nearer places are close in any turn).
float LeastSeparation(const RoadLayout& road) {
  std::vector<std::pair<float, engine::Vector2>> samples;
  for (float d = 0; d <= road.Length(); d += 0.25f) {
    const Vector3 p = road.PlaceOnRoad(d).position;
    // Height is dropped, so a hill cannot make two lanes look further apart than they are on the
    // ground.
    samples.push_back({d, {p.x, p.z}});
  }
  float least = 1e9f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    for (std::size_t j = i + 1; j < samples.size(); ++j) {
      // Samples are stored in order of distance, so this difference is always positive.
      if (samples[j].first - samples[i].first <= 2 * road.Width()) continue;
      least = std::min(least, glm::length(samples[j].second - samples[i].second));
    }
  }
  return least;
}

// The loader keeps every heading within 90 degrees of +z and no curve
// tighter than half the road's width; together they keep the road a full
// width away from itself, even on the tightest bends those rules allow.
TEST(RoadLayoutTest, TheHeadingAndRadiusRulesKeepTheRoadAWidthFromItself) {
  const float width = 5, tightest = width / 2;
  const std::vector<std::vector<RoadPartDescription>> within = {
      {Right(90, tightest), Straight(20), Left(180, tightest), Straight(20)},
      {Straight(5), Right(80, tightest), Straight(10), Left(160, tightest), Straight(10), Right(160, tightest),
       Straight(10)},
      {Left(90, tightest), Right(180, tightest), Left(180, tightest), Right(90, tightest), Straight(10)},
      {Right(90, 3), Straight(10), Left(90, 3), Left(90, 3), Straight(30)},
  };
  for (std::size_t i = 0; i < within.size(); ++i) {
    // The first road turns back through 180 degrees at radius 2.5, which puts its lanes exactly 5
    // m apart, so the bound needs a little slack for rounding and sampling.
    EXPECT_GE(LeastSeparation(RoadLayout(within[i], width)), width - 1e-2f) << "road " << i;
  }
  // Break either rule and the lanes come closer.
  EXPECT_LT(LeastSeparation(RoadLayout({Right(90, 2), Straight(20), Left(180, 2), Straight(20)}, width)), 4.01f);
  // Here the radius is allowed but the heading reaches 90 - 270 = -180 degrees, and the last
  // straight runs back across the first one. The case before keeps its headings within 90 degrees,
  // and its radius of 2 puts the lanes only 4 m apart.
  EXPECT_LT(LeastSeparation(RoadLayout({Right(90, 3), Straight(10), Left(270, 3), Straight(20)}, width)), 1.0f);
}

TEST(RoadLayoutTest, HeadingsAndTheirVectors) {
  EXPECT_NEAR(HeadingOf({1, 0, 0}), 90, 1e-5f);
  EXPECT_NEAR(HeadingOf({0, 0, 1}), 0, 1e-5f);
  // The direction need not have unit length, and a heading to the left is negative.
  EXPECT_NEAR(HeadingOf({-1, 0, 1}), -45, 1e-4f);
  ExpectNear(HeadingDirection(90), {1, 0, 0}, 1e-6f);
  ExpectNear(HeadingRight(0), {1, 0, 0}, 1e-6f);
  ExpectNear(HeadingRight(90), {0, 0, -1}, 1e-6f);
}

TEST(RoadLayoutTest, AnEmptyRoadIsTheOrigin) {
  const RoadLayout road;
  EXPECT_FLOAT_EQ(road.Length(), 0);
  // With no parts there is no direction to offset along, so both the distance and the offset are
  // ignored; the tolerance of 0 asks for exactly the origin.
  ExpectNear(road.PlaceOnRoad(10, 1).position, {0, 0, 0}, 0);
  EXPECT_TRUE(road.Splines().empty());
}

}  // namespace
}  // namespace content
