// The game's chain built only from engine components (ChainScene), for N in
// {1, 5, 10, 25, 40}: upright at rest and while the base runs and turns,
// the bend of full input, its direction, the speed of its response, ten
// minutes of random input, a soft chain in a turn, and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/PathFollower.h"
#include "tests/engine/physics/ChainScene.h"
#include "tests/support/HeadlessGame.h"

namespace chain_scene {
namespace {

using namespace engine;

// Runs right after each physics step, inside the fixed step: what the step left.
class AfterStep : public EngineSystem {
 public:
  std::function<void()> probe;
  void FixedStep(float) override {
    if (probe) probe();
  }
};

class ChainSceneTest : public ::testing::TestWithParam<int> {
 protected:
  ChainSceneTest() { engine.AddSystem(afterStep); }  // after the assembly's systems: after the physics step
  int n() const { return GetParam(); }
  // The chain of this size, with a road, speed and drive of the test's choice.
  ChainScene Make(RoadList road = {}, float speed = 10.0f, float spring = 10000.0f, float damper = 1000.0f) {
    ChainSceneSettings s;
    s.links = n();
    s.road = std::move(road);
    s.speed = speed;
    s.spring = spring;
    s.damper = damper;
    return ChainScene(s);
  }
  void Seconds(double s) { engine.RunSeconds(s); }
  // The total bend at full input: each of the N - 1 joints bends 150 / N degrees.
  double FullBend() const { return 150.0 * (n() - 1) / n(); }

  AfterStep afterStep;  // outlives the engine that calls it
  test_support::HeadlessGame game;
  PhysicsWorld& physics = *game.assembly().physics();
  Engine& engine = game.engine();
};

INSTANTIATE_TEST_SUITE_P(Sizes, ChainSceneTest, ::testing::Values(1, 5, 10, 25, 40));

// Behaviours of the joints themselves: a single link has none.
class JointedChainSceneTest : public ChainSceneTest {};
INSTANTIATE_TEST_SUITE_P(Sizes, JointedChainSceneTest, ::testing::Values(5, 10, 25, 40));

TEST_P(ChainSceneTest, StandsUprightAtRest) {
  ChainScene chain = Make({}, 0.0f);
  Seconds(2.0);
  EXPECT_LT(chain.TipOffVerticalDegrees(), 2.0);
  EXPECT_EQ(physics.stats().chains, n() > 1 ? 1 : 0);
  EXPECT_EQ(physics.stats().chainLinks, n() - 1);
}

TEST_P(ChainSceneTest, StaysUprightWhileTheBaseRunsAndTurns) {
  ChainScene chain = Make(WindingRoad(7, 2000.0f));
  Seconds(2.0);
  double worst = 0.0;
  for (int i = 0; i < 100; ++i) {  // ten more seconds, sampled every 0.1 s
    Seconds(0.1);
    worst = std::max(worst, chain.TipOffVerticalDegrees());
  }
  EXPECT_LT(worst, 2.0);
  EXPECT_GT(chain.follower().distance(), 110.0f);  // it did run
}

TEST_P(ChainSceneTest, FullRightInputBendsTheChainRight) {
  ChainScene chain = Make();
  chain.SetInput({1, 0});
  Seconds(2.0);
  EXPECT_NEAR(chain.BendDegrees(), FullBend(), 0.15 * FullBend() + 1e-3);
  std::printf("N=%d: bend after 2 s of full right input %.2f degrees (150 (N-1) / N = %.2f)\n", n(),
              chain.BendDegrees(), FullBend());
  if (n() > 1) {
    const Vector3 tip = chain.TipInBaseFrame();
    EXPECT_GT(tip.x, 0.1f * 0.5f * static_cast<float>(n()));
    EXPECT_NEAR(tip.z, 0.0f, 0.02f * static_cast<float>(n()));
  }
}

TEST_P(ChainSceneTest, BackInputLeansTheChainForward) {
  ChainScene chain = Make();
  chain.SetInput({0, -1});
  Seconds(2.0);
  EXPECT_NEAR(chain.BendDegrees(), FullBend(), 0.15 * FullBend() + 1e-3);
  if (n() > 1) {
    const Vector3 tip = chain.TipInBaseFrame();
    EXPECT_GT(tip.z, 0.1f * 0.5f * static_cast<float>(n()));
    EXPECT_NEAR(tip.x, 0.0f, 0.02f * static_cast<float>(n()));
  }
}

TEST_P(JointedChainSceneTest, AStepOfInputReachesMostOfItsBendQuickly) {
  ChainScene chain = Make();
  Seconds(1.0);
  chain.SetInput({1, 0});
  std::vector<double> bend;  // one entry per frame
  for (int frame = 0; frame < 240; ++frame) {
    engine.Frame();
    bend.push_back(chain.BendDegrees());
  }
  const double final = bend.back();
  const auto reached = std::find_if(bend.begin(), bend.end(), [&](double b) { return b >= 0.63 * final; });
  const double seconds = static_cast<double>(reached - bend.begin() + 1) / 120.0;
  EXPECT_LE(seconds, 0.3) << "final bend " << final;
  std::printf("N=%d: 63 %% of the new bend after %.3f s\n", n(), seconds);
  // And back to straight as fast.
  chain.SetInput({0, 0});
  Seconds(0.3);
  EXPECT_LT(chain.BendDegrees(), 0.37 * final);
}

// Ten simulated minutes on a winding road, a new random input every 0.5 s,
// checked right after every step (between steps the base runs on with its
// follower each frame while the links wait for the next step).
// Bound on speed: a link's spin is clamped at 7 rad/s, so each 0.5 m link
// below adds at most 3.5 m/s to the base's own speed; the base, moved by the
// follower in whole frames, shows the physics up to 3 frames of travel per
// 0.02 s step: 1.25 times the road speed at 120 frames per second.
TEST_P(ChainSceneTest, TenMinutesOfRandomInputStayFiniteJoinedAndBounded) {
  ChainScene chain = Make(WindingRoad(11, 6500.0f));
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  const double bound = 12.5 + 0.5 + 3.5 * (n() - 1);
  double worstGap = 0.0, worstSpeed = 0.0;
  bool finite = true;
  afterStep.probe = [&] {
    finite = finite && chain.AllFinite();
    worstGap = std::max(worstGap, chain.MaxJointGap());
    worstSpeed = std::max(worstSpeed, chain.MaxLinkSpeed());
  };
  for (int change = 0; change < 1200 && finite; ++change) {
    Vector2 input(axis(random), axis(random));
    if (glm::length(input) > 1.0f) input = glm::normalize(input);
    chain.SetInput(input);
    Seconds(0.5);
  }
  EXPECT_EQ(physics.stats().steps, 30000);
  EXPECT_TRUE(finite);
  EXPECT_LT(worstGap, 0.01);
  EXPECT_LT(worstSpeed, bound);
  EXPECT_GT(chain.follower().distance(), 5900.0f);
  std::printf("N=%d: largest joint gap %.2e m, fastest link %.2f m/s (bound %.1f)\n", n(), worstGap, worstSpeed, bound);
}

// A soft chain (spring 100, damper 10) swings outward in a left turn and
// comes back once the road is straight; the stiff one beside it (on the
// same road, through the same world) barely moves.
TEST_P(JointedChainSceneTest, ASoftChainLagsInATurnAndRecovers) {
  const RoadList road = TurnRoad(30.0f, 15.0f, 90.0f, 200.0f);
  ChainScene soft = Make(road, 10.0f, 100.0f, 10.0f);
  ChainScene stiff = Make(road);
  while (soft.follower().splineIndex() == 0) engine.Frame();  // 30 m of straight road
  const double before = soft.TipInBaseFrame().x;
  double outward = 0.0;  // the turn is to the left (-x): outward is +x
  double stiffOutward = 0.0;
  while (soft.follower().splineIndex() == 1) {
    engine.Frame();
    outward = std::max(outward, static_cast<double>(soft.TipInBaseFrame().x));
    stiffOutward = std::max(stiffOutward, std::abs(static_cast<double>(stiff.TipInBaseFrame().x)));
  }
  Seconds(3.0);
  const double after = std::abs(soft.TipInBaseFrame().x);
  const double height = 0.5 * n();
  EXPECT_LT(std::abs(before), 0.01 * height);
  EXPECT_GT(outward, 0.04 * height);
  EXPECT_GT(outward, 5.0 * stiffOutward);
  EXPECT_LT(after, 0.1 * outward);
  std::printf("N=%d: outward lean in the turn %.3f m soft, %.4f m stiff; soft after 3 s straight %.4f m\n", n(),
              outward, stiffOutward, after);
}

// Two runs in turn, each with its own engine and world: same seed, same inputs.
class ChainDeterminismTest : public ::testing::TestWithParam<int> {
 protected:
  std::uint64_t Run() const {
    test_support::HeadlessGame game;
    ChainSceneSettings settings;
    settings.links = GetParam();
    settings.road = WindingRoad(3, 800.0f);
    ChainScene chain(settings);
    std::mt19937 random(99);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    for (int frame = 0; frame < 7200; ++frame) {  // 3,000 steps
      if (frame % 60 == 0) chain.SetInput({axis(random), axis(random)});
      game.Step();
    }
    EXPECT_EQ(game.assembly().physics()->stats().steps, 3000);
    return chain.Hash();
  }
};

INSTANTIATE_TEST_SUITE_P(Sizes, ChainDeterminismTest, ::testing::Values(1, 5, 10, 25, 40));

TEST_P(ChainDeterminismTest, SameSeedAndInputsGiveBitIdenticalTransforms) {
  const std::uint64_t first = Run();
  EXPECT_EQ(Run(), first);
}

}  // namespace
}  // namespace chain_scene
