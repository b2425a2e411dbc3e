// The camera's shake: on top of the pose the framing rig chose and gone
// again before the rig works, dying away in real time, off with reduced
// motion, and never drawing from the shared random generator.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Random.h"
#include "game/visuals/CameraShake.h"
#include "tests/support/HeadlessGame.h"

namespace {

using namespace engine;
using namespace game;

// Stands in for the framing rig: in its LateUpdate it notes the pose it
// finds and moves the camera a little along the road from there, as the
// rig eases from wherever the camera is.
class EasingRig : public Component {
 public:
  Vector3 found{0.0f};
  Quaternion foundRotation{1, 0, 0, 0};
  Vector3 left{0.0f};
  void LateUpdate() override {
    found = transform().position();
    foundRotation = transform().rotation();
    transform().SetPosition(found + Vector3(0.0f, 0.0f, 0.1f));
    left = transform().position();
  }
};

// Looks at the camera after everything else in the frame: what is drawn.
class Watcher : public Component {
 public:
  Ref<Transform> camera;
  Vector3 drawn{0.0f};
  void LateUpdate() override { drawn = camera->position(); }
};

class CameraShakeTest : public ::testing::Test {
 protected:
  CameraShakeTest() {
    game.assembly().LoadScene([this] {
      GameObject& camera = GameObject::Create("Main Camera");
      camera.transform().SetPosition({1.0f, 4.0f, -6.0f});
      rig = &camera.AddComponent<EasingRig>();
      shake = &camera.AddComponent<CameraShake>();
      watcher = &GameObject::Create("Watcher").AddComponent<Watcher>();
      watcher->camera = camera.transform();
    });
  }

  test_support::HeadlessGame game;
  EasingRig* rig = nullptr;
  CameraShake* shake = nullptr;
  Watcher* watcher = nullptr;
};

// Every frame the rig finds the camera where it left it the frame before,
// while what is drawn moves by up to the shake's offset; once the trauma
// has drained, what is drawn is the rig's pose again, exactly.
TEST_F(CameraShakeTest, TheRigAlwaysFindsItsOwnPoseAndTheShakeDiesAwayInRealTime) {
  game.Step(3);
  shake->Kick(0.5f);
  float largest = 0.0f;
  int frames = 0;
  Vector3 leftBefore = rig->left;
  while (shake->trauma() > 0.0f && frames < 120) {
    game.Step();
    ++frames;
    EXPECT_EQ(rig->found, leftBefore) << "frame " << frames;
    EXPECT_EQ(rig->foundRotation, Quaternion(1, 0, 0, 0));
    largest = std::max(largest, glm::length(watcher->drawn - rig->left));
    EXPECT_LE(glm::length(watcher->drawn - rig->left), shake->maxOffset * 0.25f + 1e-5f) << "trauma 0.5 moves by its square";
    leftBefore = rig->left;
  }
  EXPECT_GT(largest, 0.005f) << "it did shake";
  // 0.5 of trauma at 1.8 a second: 0.28 s, 33 or 34 frames at 120 a second.
  EXPECT_NEAR(frames, 0.5f / shake->drainPerSecond * 120.0f, 1.5f);
  game.Step(2);
  EXPECT_EQ(watcher->drawn, rig->left);
  EXPECT_EQ(rig->found, rig->left - Vector3(0.0f, 0.0f, 0.1f));
}

// A slow-down of the game does not stretch the shake; a kick never takes
// the trauma past 1.
TEST_F(CameraShakeTest, KicksAddUpToOneAndDrainByRealTimeWhateverTheTimeScale) {
  shake->Kick(0.7f);
  shake->Kick(0.7f);
  EXPECT_FLOAT_EQ(shake->trauma(), 1.0f);
  Time::SetTimeScale(0.2f);
  game.Step(60);  // half a second of real time
  EXPECT_NEAR(shake->trauma(), 1.0f - 0.5f * shake->drainPerSecond, 0.02f);
  Time::SetTimeScale(1.0f);
  shake->Kick(-1.0f);
  shake->Kick(0.0f);
  EXPECT_NEAR(shake->trauma(), 1.0f - 0.5f * shake->drainPerSecond, 0.02f) << "nothing or less adds nothing";
}

// A pose set by someone else after the shake (a new level's jump) is kept:
// the shake's taking-away does not pull the camera back to the old place.
TEST_F(CameraShakeTest, ASnapByAnyoneElseStands) {
  game.Step(2);
  shake->Kick(1.0f);
  game.Step();
  const Vector3 snapped(50.0f, 2.0f, 50.0f);
  shake->transform().SetPosition(snapped);
  game.Step();
  EXPECT_EQ(rig->found, snapped);
}

TEST_F(CameraShakeTest, ReducedMotionLeavesTheCameraStill) {
  Prefs::SetInt("REDUCED_MOTION", 1);
  game.Step(2);
  shake->Kick(1.0f);
  EXPECT_EQ(shake->trauma(), 0.0f);
  game.Step(10);
  EXPECT_EQ(watcher->drawn, rig->left);
  Prefs::SetInt("REDUCED_MOTION", 0);
  shake->Kick(1.0f);
  EXPECT_GT(shake->trauma(), 0.0f);
}

// Shaking draws nothing from the shared generator, so a seeded run plays
// the same whether the camera shakes or not.
TEST_F(CameraShakeTest, TheShakeDrawsNothingFromTheSharedRandomGenerator) {
  Random::InitState(9);
  const std::uint32_t first = Random::NextUInt();
  Random::InitState(9);
  shake->Kick(1.0f);
  game.Step(40);
  EXPECT_EQ(Random::NextUInt(), first);
}

}  // namespace
