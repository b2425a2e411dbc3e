#pragma once
// A small camera scene on the headless harness (120 frames per second, a
// 1080 x 1920 screen, tweens): the game's camera rig (M_Logic beside it, as
// in the game scene), a stand-in player whose transform the rig follows, and
// helpers that measure where world points land on that screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "game/base/M_Logic.h"
#include "game/visuals/CameraPlayer.h"
#include "game/visuals/CameraRig.h"
#include "tests/support/HeadlessGame.h"

namespace game::test {

class CameraScene : public ::testing::Test {
 protected:
  CameraScene() {
    engine::GameObject::Create("M_Logic").AddComponent<M_Logic>();
    cameras = &CameraRig::Build();
    rig = cameras->framingRig.Get();
    camera = cameras->mainCamera.Get();
    player = &engine::GameObject::Create("Player").transform();
  }
  ~CameraScene() override {
    CameraPlayer::SetLookup({});
    M_Camera::II = nullptr;
    M_Logic::II = nullptr;
  }

  // The stand-in player becomes the level's current player.
  void MakeCurrentPlayer() {
    const engine::Ref<engine::Transform> p = player;
    CameraPlayer::SetLookup([p] { return p.Get(); });
  }

  engine::GameObject& MakePoint(const std::string& name, const engine::Vector3& world) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetPosition(world);
    return go;
  }

  // Where a world point lands, in pixels from the bottom-left; z is its depth.
  engine::Vector3 OnScreen(const engine::Vector3& world) const {
    const engine::Vector2 size(1080, 1920);
    return engine::CameraMath::WorldToScreenPoint(camera->Params(size), world, size);
  }
  // How far inside the nearest screen edge a point lies, as a fraction of
  // the screen along that edge's axis; negative outside, -1 behind the camera.
  float Margin(const engine::Vector3& world) const {
    const engine::Vector3 s = OnScreen(world);
    if (s.z <= camera->nearClipPlane()) return -1.0f;
    const float x = s.x / 1080.0f, y = s.y / 1920.0f;
    return std::min({x, 1.0f - x, y, 1.0f - y});
  }

  // The headless game: 120 frames per second, a 1080 x 1920 screen, tweens;
  // its log outlives the engine, so it hears the teardown too.
  test_support::HeadlessGame game;
  engine::Engine& engine = game.engine();
  engine::LogCapture& log = game.log();
  M_Camera* cameras = nullptr;
  FramingRig* rig = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* player = nullptr;
};

}  // namespace game::test
