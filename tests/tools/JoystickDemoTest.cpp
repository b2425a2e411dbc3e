// The joystick demo on the harness: its own scripted touch moves the marker
// where the script says, and a player's finger pressed and dragged through
// the harness steers it the same way, at 1.5 m/s at a full lean.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessGame.h"
#include "tools/demos/Demo.h"

namespace {

using namespace engine;

constexpr float kSpeed = 1.5f;       // m/s
constexpr float kFrame = 1.0f / 120.0f;

Vector3 MarkerAt() { return Find("Marker")->transform().position(); }

// The script: down at 0.25 s, right from 0.5 s, up from 1.5 s, let go at 2.5 s;
// each step reaches the joystick one frame after it is queued.
TEST(JoystickDemo, TheScriptedTouchLeansRightThenUpAndLetsGo) {
  const demos::Demo& demo = *demos::FindDemo("joystick");
  test_support::HeadlessGame game(demo.build);
  game.AdvanceSeconds(1.0);
  EXPECT_NEAR(MarkerAt().x, kSpeed * 0.5f, 1e-3f);
  EXPECT_NEAR(MarkerAt().z, 0.0f, 1e-5f);
  game.AdvanceSeconds(2.0);
  EXPECT_NEAR(MarkerAt().x, kSpeed * 1.0f, 1e-3f);
  EXPECT_NEAR(MarkerAt().z, kSpeed * 1.0f, 1e-3f);
  EXPECT_EQ(demo.describe(),
            "joystick: the stick was held 2.25 s and the marker went from (0.00, 0.00) to (1.50, 1.50) m; "
            "the stick is released");
  EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
}

TEST(JoystickDemo, APlayersFingerSteersTheMarkerAndLettingGoStopsIt) {
  const demos::Demo& demo = *demos::FindDemo("joystick");
  test_support::HeadlessGame game(demo.build);
  Find("Scripted Touch")->SetActive(false);
  ASSERT_TRUE(game.PressJoystick({1.0f, 0.0f}));  // one frame, already leaning
  game.AdvanceSeconds(1.0);
  EXPECT_NEAR(MarkerAt().x, kSpeed * 121 * kFrame, 1e-3f);
  EXPECT_NEAR(MarkerAt().z, 0.0f, 1e-5f);
  EXPECT_NE(demo.describe().find("the stick leans (1.00, 0.00)"), std::string::npos) << demo.describe();

  ASSERT_TRUE(game.DragJoystick({0.0f, -1.0f}));  // towards the camera
  game.AdvanceSeconds(0.5);
  EXPECT_NEAR(MarkerAt().x, kSpeed * 121 * kFrame, 1e-3f);
  EXPECT_NEAR(MarkerAt().z, -kSpeed * 61 * kFrame, 1e-3f);

  ASSERT_TRUE(game.ReleaseJoystick());
  const Vector3 released = MarkerAt();
  game.AdvanceSeconds(0.5);
  EXPECT_EQ(MarkerAt(), released);
  EXPECT_EQ(demo.describe(),
            "joystick: the stick was held 1.52 s and the marker went from (0.00, 0.00) to (1.51, -0.76) m; "
            "the stick is released");
  EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
}

}  // namespace
