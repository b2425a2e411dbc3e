// Draws the engine showcase offscreen at a fixed frame (120 fps fixed frame
// time, seed 1, 540 x 960, 4 samples) and compares it with the checked-in
// picture golden/showcase.png, on OpenGL 3.3 core and on OpenGL ES 3.0: both
// against the one picture, within the one tolerance.
//
// The tolerance and how to accept a new look: tests/support/GoldenImage.h.
//
// Beside the picture, a headless run of the same scene checks its wiring:
// touches, the joystick and the sounds. Both runs are the headless game
// harness on the showcase's own run settings, physics world included (the
// showcase has no bodies, so the world changes nothing drawn).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/PngReader.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsApis.h"
#include "tests/support/HeadlessGame.h"
#include "tools/showcase/ShowcaseRun.h"

namespace engine::test {
namespace {

constexpr int kGoldenFrame = 96;  // 0.8 s: the splash hole is most of the way open
// The showcase frame as the host's screenshot run draws it.
Image DrawShowcaseFrame(int frame, GraphicsApi api = DefaultGraphicsApi()) {
  RenderDevice device;  // outlives the game that draws into it
  EXPECT_TRUE(device.CreateOffscreen(test_support::OffscreenSettings(api, 540, 960, 4)))
      << "no offscreen " << GraphicsApiName(api) << " context";
  test_support::HeadlessGame game(showcase::SceneBuilder(), showcase::RunSettings(&device));
  RenderSystem& render = *game.assembly().render();
  game.SetDrawing(false);  // only the compared frame is drawn
  game.Step(frame - 1);
  game.SetDrawing(true);
  render.CaptureNextFrame();
  game.Step();
  return render.CapturedFrame();
}

class ShowcaseGolden : public ::testing::TestWithParam<GraphicsApi> {};

TEST_P(ShowcaseGolden, TheFixedFrameMatchesTheReferencePicture) {
  SWAYSTACK_SKIP_UNLESS_BUILT_IN(GetParam());
  const Image actual = DrawShowcaseFrame(kGoldenFrame, GetParam());
  ASSERT_EQ(actual.Width(), 540);
  ASSERT_EQ(actual.Height(), 960);
  const std::string api = test_support::GraphicsApiTestName({GetParam(), 0});
  test_support::ExpectMatchesGolden(actual, std::string(SWAYSTACK_GOLDEN_DIR) + "/showcase.png",
                                    std::string(SWAYSTACK_RENDER_DEMO_DIR) + "/showcase-" + api + "-");
}

INSTANTIATE_TEST_SUITE_P(Apis, ShowcaseGolden, test_support::kGraphicsApis, test_support::GraphicsApiTestName);

TEST(ShowcaseGoldenCheck, TheComparisonCatchesAChangedFrame) {
  // The same check must fail for a frame drawn at another moment.
  const Image early = DrawShowcaseFrame(30);
  const Image golden = PngReader::Read(std::string(SWAYSTACK_GOLDEN_DIR) + "/showcase.png");
  ASSERT_FALSE(golden.Empty());
  EXPECT_FALSE(test_support::GoldenAllows(golden, test_support::CompareWithGolden(early, golden).differing));
}

// Headless: touches reach the control drawn on top, and the splash's opening
// and the button's click are heard.
TEST(ShowcaseScene, TouchesReachTheControlOnTopAndSoundsPlay) {
  AssemblySettings settings = showcase::RunSettings(nullptr);
  settings.screenWidth = 540;
  settings.screenHeight = 960;
  test_support::HeadlessGame game(showcase::SceneBuilder(), settings);
  game.Step(150);  // the splash is open
  EXPECT_EQ(game.SoundCount("pop"), 1) << "the splash says it has opened";
  auto* button = Find("Button")->GetComponent<Button>();
  auto* joystick = Find("Joystick")->GetComponent<Joystick>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(joystick, nullptr);
  // The button lies over the joystick's touch area.
  const Vector2 onButton = button->GetComponent<RectTransform>()->screenRect().center();
  EXPECT_TRUE(joystick->GetComponent<RectTransform>()->ContainsScreenPoint(onButton));
  game.TouchDown(0, onButton);
  game.Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_FALSE(joystick->isPressed());
  game.TouchUp(0, onButton);
  game.Step();
  EXPECT_EQ(game.SoundCount("click"), 1);
  EXPECT_TRUE(game.Click("Button"));
  EXPECT_EQ(game.SoundCount("click"), 2);
  // A touch on the joystick's base drives it.
  const Vector2 onBase = joystick->background()->pivotScreenPosition() + Vector2(40, 0);
  game.TouchDown(1, onBase);
  game.Step();
  EXPECT_TRUE(joystick->isPressed());
  EXPECT_GT(joystick->Horizontal(), 0.0f);
  game.TouchUp(1, onBase);
  game.Step();
  EXPECT_FALSE(joystick->isPressed());
  // Leaning it by half the base's radius, as a player's thumb would.
  ASSERT_TRUE(game.PressJoystick({0.5f, -0.25f}, "Joystick"));
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-3f);
  EXPECT_NEAR(joystick->Vertical(), -0.25f, 1e-3f);
  ASSERT_TRUE(game.ReleaseJoystick());
  EXPECT_FALSE(joystick->isPressed());
  EXPECT_EQ(joystick->Direction(), Vector2(0.0f));
}

}  // namespace
}  // namespace engine::test
