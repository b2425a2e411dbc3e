#pragma once
// The game scene on the headless harness: 120 frames per second, a physics
// world and the tween system, on a 1080 x 1920 screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/scene/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Screen.h"
#include "game/visuals/CameraPlayer.h"
#include "tests/support/HeadlessGame.h"

namespace content::test {

inline const std::filesystem::path kLevelsFolder = SWAYSTACK_LEVELS_DIR;

class GameSceneTest : public ::testing::Test {
 protected:
  ~GameSceneTest() override { game::CameraPlayer::SetLookup({}); }

  // Builds the scene as the engine's scene 0, the way the host does.
  void Build(GameSceneSettings settings) {
    engine.SetSceneBuilder(0, [settings = std::move(settings)] { BuildGameScene(settings); });
    engine.LoadScene(0);
  }
  void BuildShipped() { Build({LoadLevels(kLevelsFolder), {}, false}); }

  void RunFrames(int count) { engine.RunFrames(count); }

  bool Logged(const std::string& line) const { return log.Contains(line); }

  // The headless game (120 frames per second, a 1080 x 1920 screen); its log
  // outlives the engine, so it hears the teardown too.
  test_support::HeadlessGame game;
  engine::LogCapture& log = game.log();
  engine::PhysicsWorld& physics = *game.assembly().physics();
  engine::Engine& engine = game.engine();
  engine::TweenSystem& tweens = game.assembly().tweens();
};

}  // namespace content::test
