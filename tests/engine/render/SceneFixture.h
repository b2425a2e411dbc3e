#pragma once
// Shared by the scene-rendering tests: the headless game (its engine at 120
// frames per second with tweens, drawing into a device when the test gives
// one), and helpers to build drawn objects. The game's log capture comes
// before its engine, so it sees everything the scene's teardown says.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Screen.h"
#include "tests/support/HeadlessGame.h"

namespace engine::test {

inline std::shared_ptr<Material> SolidPaint(const Color& color, std::string name = "paint") {
  auto m = std::make_shared<Material>(std::move(name));
  m->SetMainColor(color);
  return m;
}

inline void MakeFading(Material& m) {
  m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
  m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  m.SetInt("_ZWrite", 0);
  m.SetRenderQueue(kRenderQueueTransparent);
}

class SceneTest : public ::testing::Test {
 protected:
  // Draws into `device` every frame when one is given (it must outlive the test's engine).
  explicit SceneTest(RenderDevice* device = nullptr) : game(DrawingInto(device)) {}

  static AssemblySettings DrawingInto(RenderDevice* device) {
    AssemblySettings s;
    s.device = device;
    return s;
  }

  Camera& MakeCamera(const std::string& name, const Vector3& position = {0, 0, -5}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    return go.AddComponent<Camera>();
  }
  MeshRenderer& MakeBox(const std::string& name, const Vector3& position, std::shared_ptr<Material> material,
                        const Vector3& size = Vector3(1.0f)) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(std::make_shared<Mesh>(MeshFactory::Box(size)));
    r.SetSharedMaterial(std::move(material));
    return r;
  }

  test_support::HeadlessGame game;
  LogCapture& log = game.log();
  Engine& engine = game.engine();
  TweenSystem& tweens = game.assembly().tweens();
};

}  // namespace engine::test
