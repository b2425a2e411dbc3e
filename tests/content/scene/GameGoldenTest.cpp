// The game's first frame of play, drawn offscreen as a screenshot run draws it
// (540 x 960, 4 samples, fixed 1/120 s frames, seed 1, a fresh store): the
// first level with the chain standing at the start of its road, the splash
// open, the level label and the joystick's place. Compared with
// golden/game-start.png (tolerance: tests/support/GoldenImage.h), on OpenGL
// 3.3 core and on OpenGL ES 3.0 alike.
#include <gtest/gtest.h>

#include <string>

#include "content/scene/GameScene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsApis.h"
#include "tests/support/HeadlessGame.h"

namespace content::test {
namespace {

constexpr int kStartFrame = 100;
constexpr int kPlayFrame = 30;  // the level was built at frame 20; the splash has opened

engine::Image DrawGameFrame(int frame, engine::GraphicsApi api) {
  engine::RenderDevice device;  // outlives the game that draws into it
  EXPECT_TRUE(device.CreateOffscreen(test_support::OffscreenSettings(api, 540, 960, 4)))
      << "no offscreen " << engine::GraphicsApiName(api) << " context";
  engine::AssemblySettings settings = engine::AssemblySettings::Headless();
  settings.device = &device;
  settings.targetFrameRate = 120;
  settings.seed = 1;
  GameSceneSettings scene;
  scene.levels = LoadLevels(SWAYSTACK_LEVELS_DIR);
  test_support::HeadlessGame game([scene] { BuildGameScene(scene); }, settings);
  engine::RenderSystem& render = *game.assembly().render();
  // The level waits behind the main menu (shown at frame 20): play is pressed at frame 30.
  game.SetDrawing(false);  // only the compared frame is drawn
  game.Step(kPlayFrame - 1);
  EXPECT_TRUE(game.Click("PlayButton"));
  game.Step(frame - 1 - kPlayFrame);
  game.SetDrawing(true);
  render.CaptureNextFrame();
  game.Step();
  return render.CapturedFrame();
}

class GameGolden : public ::testing::TestWithParam<engine::GraphicsApi> {};

TEST_P(GameGolden, TheStartOfTheFirstLevelMatchesTheReferencePicture) {
  SWAYSTACK_SKIP_UNLESS_BUILT_IN(GetParam());
  const engine::Image actual = DrawGameFrame(kStartFrame, GetParam());
  ASSERT_EQ(actual.Width(), 540);
  ASSERT_EQ(actual.Height(), 960);
  const std::string api = test_support::GraphicsApiTestName({GetParam(), 0});
  test_support::ExpectMatchesGolden(actual, std::string(SWAYSTACK_GOLDEN_DIR) + "/game-start.png",
                                    std::string(SWAYSTACK_BUILD_DIR) + "/game-start-" + api + "-");
}

INSTANTIATE_TEST_SUITE_P(Apis, GameGolden, test_support::kGraphicsApis, test_support::GraphicsApiTestName);

}  // namespace
}  // namespace content::test
