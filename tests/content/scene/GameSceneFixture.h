#pragma once
// The game scene in a headless engine at 120 frames per second, with a
// physics world and the tween system, on a 1080 x 1920 screen.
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

namespace content::test {

inline const std::filesystem::path kLevelsFolder = SWAYSTACK_LEVELS_DIR;

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    engine.AddSystem(physics);
    engine::Time::SetTargetFrameRate(120);
    engine::Screen::SetSize(1080, 1920);
  }
  ~GameSceneTest() override {
    game::CameraPlayer::SetLookup({});
    engine::Screen::ResetToDefault();
  }

  // Builds the scene as the engine's scene 0, the way the host does.
  void Build(GameSceneSettings settings) {
    engine.SetSceneBuilder(0, [settings = std::move(settings)] { BuildGameScene(settings); });
    engine.LoadScene(0);
  }
  void BuildShipped() { Build({LoadLevels(kLevelsFolder), {}, false}); }

  void RunFrames(int count) { engine.RunFrames(count); }

  bool Logged(const std::string& line) const { return log.Contains(line); }

  engine::LogCapture log;  // outlives the engine, so it hears the teardown too
  engine::PhysicsWorld physics;
  engine::Engine engine;
  engine::TweenSystem tweens;
};

}  // namespace content::test
