// The path follower: runs its splines in order at its speed, turns its object
// with the road, calls the next-spline hook once per passage, and at the end
// of the last spline stops, calls the end hook and disables itself.
#include "engine/spline/PathFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/HeadlessGame.h"

namespace engine {
namespace {

using test_support::ExpectNear;

std::shared_ptr<const RoadSpline> Line(const Vector3& from, const Vector3& to) {
  return std::make_shared<RoadSpline>(std::vector<Vector3>{from, (from + to) * 0.5f, to});
}

class PathFollowerTest : public ::testing::Test {
 protected:
  PathFollowerTest() {
    follower.onNextSpline = [this] {
      events.push_back("next " + std::to_string(follower.splineIndex()) + " inUpdate " +
                       std::to_string(!Time::inFixedStep()));
    };
    follower.onEnd = [this] { events.push_back("end enabled " + std::to_string(follower.enabled())); };
  }
  static AssemblySettings FiftyFramesASecond() {
    AssemblySettings s;
    s.targetFrameRate = 50;
    return s;
  }
  // 50 frames per second: 0.02 s a frame.
  void Frames(int n) { game.Step(n); }

  std::vector<std::string> events;  // written by hooks: before the engine
  test_support::HeadlessGame game{FiftyFramesASecond()};
  LogCapture& log = game.log();
  Engine& engine = game.engine();
  GameObject& carrier = GameObject::Create("Carrier");
  PathFollower& follower = carrier.AddComponent<PathFollower>();
};

// Two 10 m lines, along +z then along +x, at 5 m/s.
TEST_F(PathFollowerTest, RunsTheSplinesInOrderAtItsSpeed) {
  follower.AddSpline(Line({0, 0, 0}, {0, 0, 10}));
  follower.AddSpline(Line({0, 0, 10}, {10, 0, 10}));
  follower.SetSpeed(5.0f);
  Frames(50);
  ExpectNear(carrier.transform().position(), {0, 0, 5}, 1e-3f);
  ExpectNear(carrier.transform().forward(), {0, 0, 1}, 1e-4f);
  Frames(100);  // 15 m in all: 5 m along the second line
  EXPECT_EQ(follower.splineIndex(), 1u);
  ExpectNear(carrier.transform().position(), {5, 0, 10}, 1e-3f);
  ExpectNear(carrier.transform().forward(), {1, 0, 0}, 1e-4f);
  EXPECT_EQ(events, std::vector<std::string>{"next 1 inUpdate 1"});
}

// A quarter circle of radius 10 with its knots rolled 20 degrees: forward is
// the tangent, up is the road's up.
TEST_F(PathFollowerTest, TurnsItsObjectWithTheRoad) {
  std::vector<RoadKnot> knots;
  for (int i = 0; i <= 6; ++i) {
    const float a = static_cast<float>(i) * 15.0f * kDeg2Rad;
    RoadKnot k;
    k.position = {10.0f - 10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)};
    k.roll = 20.0f;
    knots.push_back(k);
  }
  auto road = std::make_shared<RoadSpline>(knots);
  follower.AddSpline(road);
  follower.SetSpeed(1.0f);
  for (int second = 1; second <= 10; ++second) {
    Frames(50);
    const RoadSample s = road->Sample(static_cast<float>(second));
    ExpectNear(carrier.transform().position(), s.position, 1e-4f);
    ExpectNear(carrier.transform().forward(), s.tangent, 1e-4f);
    ExpectNear(carrier.transform().up(), s.up, 1e-4f);
  }
  // Halfway round the bend the road heads 45 degrees right and leans 20 degrees left.
  const Vector3 f = road->Tangent(road->Length() * 0.5f);
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 2e-3f);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 2e-3f);
}

TEST_F(PathFollowerTest, NextSplineHookRunsOncePerPassageEvenSeveralInOneFrame) {
  for (int i = 0; i < 4; ++i) {
    follower.AddSpline(Line({0, 0, 2.0f * static_cast<float>(i)}, {0, 0, 2.0f * static_cast<float>(i + 1)}));
  }
  follower.SetSpeed(1.0f);
  Frames(150);  // 3 m: one passage
  EXPECT_EQ(events.size(), 1u);
  follower.SetSpeed(100.0f);
  engine.Frame(0.04);  // 4 m more in one frame: past two more ends, 1 m into the last spline
  const std::vector<std::string> expected = {"next 1 inUpdate 1", "next 2 inUpdate 1", "next 3 inUpdate 1"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(follower.splineIndex(), 3u);
  EXPECT_NEAR(follower.distance(), 1.0f, 1e-3f);
}

TEST_F(PathFollowerTest, StopsAtTheEndCallsTheEndHookOnceAndDisablesItself) {
  follower.AddSpline(Line({0, 0, 0}, {0, 0, 4}));
  follower.SetSpeed(3.0f);
  Frames(100);
  const std::vector<std::string> expected = {"end enabled 1"};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(follower.enabled());
  ExpectNear(carrier.transform().position(), {0, 0, 4}, 1e-4f);
  Frames(50);
  EXPECT_EQ(events.size(), 1u);
  ExpectNear(carrier.transform().position(), {0, 0, 4}, 1e-4f);
}

TEST_F(PathFollowerTest, ADisabledFollowerDoesNotAdvance) {
  follower.AddSpline(Line({0, 0, 0}, {0, 0, 100}));
  follower.SetSpeed(10.0f);
  Frames(10);
  const float at = follower.distance();
  EXPECT_NEAR(at, 2.0f, 1e-4f);
  follower.SetEnabled(false);
  Frames(50);
  EXPECT_EQ(follower.distance(), at);
  follower.SetEnabled(true);
  Frames(10);
  EXPECT_NEAR(follower.distance(), 4.0f, 1e-4f);
}

TEST_F(PathFollowerTest, AHookMayDestroyTheObject) {
  follower.AddSpline(Line({0, 0, 0}, {0, 0, 1}));
  follower.AddSpline(Line({0, 0, 1}, {0, 0, 2}));
  follower.onNextSpline = [this] { DestroyImmediate(carrier); };
  follower.SetSpeed(10.0f);
  Frames(20);
  EXPECT_EQ(Find("Carrier"), nullptr);
}

TEST_F(PathFollowerTest, BadInputIsRefused) {
  follower.SetSpeed(2.0f);
  follower.SetSpeed(std::numeric_limits<float>::quiet_NaN());
  follower.AddSpline(nullptr);
  EXPECT_EQ(follower.speed(), 2.0f);
  EXPECT_TRUE(follower.splines().empty());
  EXPECT_EQ(log.Lines().size(), 2u);
  Frames(5);  // nothing to follow: stays put
  EXPECT_EQ(carrier.transform().position(), Vector3(0.0f));
}

}  // namespace
}  // namespace engine
