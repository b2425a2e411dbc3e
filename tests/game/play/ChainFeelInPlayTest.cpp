// How the chain answers the joystick in the shipped game: the real scene,
// the level files and the player template, the joystick touched through the
// harness as a thumb would (docs/tuning.md, "Chain").
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "tests/game/play/PlayFixture.h"

namespace game::play_test {
namespace {

// The whole bend at full input that the steering law aims for: 150 degrees
// times the twist curve's mean weight over the chain's links, each read
// where LinkContainer::SetSpringPositions reads it.
float NominalBendDegrees(int size) {
  const M_Logic& logic = *M_Logic::I();
  double sum = 0.0;
  for (int i = 0; i < size; ++i) {
    const float t = logic.dependOnSize ? static_cast<float>(i) / static_cast<float>(size)
                                       : static_cast<float>(i) / static_cast<float>(LinkContainer::maxSize);
    sum += logic.twistCurve.Evaluate(t);
  }
  return static_cast<float>(150.0 * sum / size);
}

using ChainFeel = PlayScene;

TEST_F(ChainFeel, UntouchedTheChainStandsUpright) {
  ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(8).RunOnHold()));
  game->AdvanceSeconds(2.0);
  const float tilt = TipTiltDegrees();
  std::printf("tip tilt at rest %.4f deg\n", tilt);
  EXPECT_LT(tilt, 2.0f);
  EXPECT_EQ(player().pathFollower->speed(), 0.0f) << "run on hold: nobody holds the joystick";
}

// Held for a second at the rim of the base: right bends toward the runner's
// right; the joystick's y is negated, so pushing up leans the chain forward
// (along the road, away from the camera) and pulling down leans it back.
TEST_F(ChainFeel, TheJoystickBendsTheChainTheWayItIsPushed) {
  struct Case {
    const char* name;
    Vector2 stick;  // base radii, x right, y up on the screen
    Vector3 toward;  // the runner's frame
  };
  const Case cases[] = {
      {"right", {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      {"left", {-1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
      {"pushed up", {0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
      {"pulled down", {0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(8).RunOnHold()));
    ASSERT_TRUE(game->PressJoystick(c.stick));
    game->AdvanceSeconds(1.0);
    const Vector3 lean = Lean();
    std::printf("%s: lean x %.3f, y %.3f, z %.3f m\n", c.name, lean.x, lean.y, lean.z);
    const float along = glm::dot(lean, c.toward);
    const float across = glm::length(lean - along * c.toward - Vector3(0.0f, lean.y, 0.0f));
    EXPECT_GT(along, 1.5f) << "lean " << lean.x << ", " << lean.y << ", " << lean.z;
    EXPECT_LT(across, 0.1f * along) << "lean " << lean.x << ", " << lean.y << ", " << lean.z;
    ASSERT_TRUE(game->ReleaseJoystick());
  }
}

TEST_F(ChainFeel, ALongChainBendsAsFarAsTheSteeringLawAims) {
  ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(25).RunOnHold()));
  const float nominal = NominalBendDegrees(25);
  ASSERT_TRUE(game->PressJoystick({1.0f, 0.0f}));
  game->AdvanceSeconds(1.5);
  // The mean over half a second, past the overshoot.
  double sum = 0.0;
  int frames = 0;
  for (; frames < 60; ++frames) {
    game->Step();
    sum += BendDegrees();
  }
  const float bend = static_cast<float>(sum / frames);
  std::printf("25-link bend %.2f deg, nominal %.2f deg (%+.1f %%)\n", bend, nominal, 100.0f * (bend / nominal - 1.0f));
  EXPECT_NEAR(bend, nominal, 0.15f * nominal) << "nominal " << nominal;
}

// A step of full right input: the tip's lean covers 63 % of its settled
// value within 0.3 s.
TEST_F(ChainFeel, AStepOfInputIsMostlyFollowedWithinAFractionOfASecond) {
  ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(8).RunOnHold()));
  const double pressed = game->time();
  std::vector<std::pair<double, float>> lean;
  ASSERT_TRUE(game->PressJoystick({1.0f, 0.0f}));
  lean.emplace_back(game->time() - pressed, Lean().x);
  while (game->time() - pressed < 2.0) {
    game->Step();
    lean.emplace_back(game->time() - pressed, Lean().x);
  }
  double settled = 0.0;
  int count = 0;
  for (const auto& [t, x] : lean) {
    if (t >= 1.5) {
      settled += x;
      ++count;
    }
  }
  settled /= count;
  ASSERT_GT(settled, 1.0);
  double reached = -1.0;
  for (const auto& [t, x] : lean) {
    if (x >= 0.63 * settled) {
      reached = t;
      break;
    }
  }
  std::printf("63 %% of a %.3f m lean after %.4f s\n", settled, reached);
  ASSERT_GE(reached, 0.0);
  EXPECT_LE(reached, 0.3) << "settled lean " << settled << " m";
}

// Level 02 (the easy bends) at full speed, the stick thrown somewhere new every
// 0.25 s: every link of every chain stays finite and no joint opens.
TEST_F(ChainFeel, RandomSteeringThroughTheSCurvesKeepsTheChainWhole) {
  ASSERT_NO_FATAL_FAILURE(Start(PlaySettings().Size(8).Level(1)));
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  const auto stick = [&] { return Vector2(axis(random), axis(random)); };
  ASSERT_TRUE(game->PressJoystick(stick()));
  JointGap largest;
  int frames = 0, nonFinite = 0;
  const auto check = [&] {
    ++frames;
    for (LinkContainer* c : AllChains()) {
      for (const engine::Ref<Link>& l : c->links) {
        if (!l || !l->gameObject().activeInHierarchy()) continue;
        const engine::Transform& t = l->transform();
        if (!Finite(t.position()) || !Finite(t.up()) || !Finite(l->rb->velocity())) ++nonFinite;
      }
    }
    const JointGap gap = LargestJointGap(chain());
    largest.anchors = std::max(largest.anchors, gap.anchors);
    largest.ends = std::max(largest.ends, gap.ends);
  };
  const int framesPerChange = 30;  // 0.25 s at 120 frames per second;
  while (!Ended() && frames < 120 * 90) {
    ASSERT_TRUE(game->DragJoystick(stick()));
    check();
    for (int f = 1; f < framesPerChange && !Ended(); ++f) {
      game->Step();
      check();
    }
  }
  EXPECT_TRUE(Ended()) << "the level did not end within 90 s";
  EXPECT_EQ(nonFinite, 0);
  EXPECT_LT(largest.anchors, 1e-3f);
  EXPECT_LT(largest.ends, 1e-3f);
  std::printf("frames %d, largest gap: anchors %.6f m, ends %.6f m\n", frames, largest.anchors, largest.ends);
}

}  // namespace
}  // namespace game::play_test
