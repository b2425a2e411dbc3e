#include "game/level_objects/finish/FinishLook.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TextMesh.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

namespace {

constexpr float kFinishDepth = 0.5f;  // the finish trigger's extent along the road

std::shared_ptr<engine::Mesh> Box(const Vector3& size) {
  return std::make_shared<engine::Mesh>(engine::MeshFactory::Box(size));
}

void BuildBanner(engine::Transform& finish, float width, const FinishLook& look) {
  engine::GameObject& banner = Placed("FinishBanner", &finish, Vector3(0.0f));
  const auto post = Box({0.2f, kFinishHeight, 0.2f});
  for (float side : {-0.5f, 0.5f}) {
    looks::Draw(Placed("Post", &banner.transform(), {side * (width + 0.4f), kFinishHeight * 0.5f, 0.0f}), post,
                look.white);
  }
  // The word lies painted on the road before the line, read from behind: an
  // overhead bar would pass right through the camera, which rides at the
  // height of the chain's top.
  engine::GameObject& label =
      Placed("Label", &banner.transform(), {0.0f, 0.03f, -2.2f}, engine::Euler({90.0f, 0.0f, 0.0f}));
  engine::TextMesh& text = label.AddComponent<engine::TextMesh>();
  text.SetText("FINISH");
  engine::TextStyle style = text.style();
  style.size = 1.1f;
  text.SetStyle(style);
  // A chequered strip across the road, two squares deep.
  const int across = std::max(2, static_cast<int>(std::round(width / 0.5f)));
  const float square = width / static_cast<float>(across);
  const auto tile = Box({square, 0.02f, square});
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < across; ++k) {
      const Vector3 at(-0.5f * width + square * (static_cast<float>(k) + 0.5f), 0.01f,
                       square * (static_cast<float>(row) - 0.5f));
      looks::Draw(Placed("Square", &banner.transform(), at), tile, (row + k) % 2 ? look.black : look.white);
    }
  }
}

}  // namespace

FinishLook FinishLook::Made() {
  return {looks::Paint("White", {0.97f, 0.97f, 1.0f, 1.0f}), looks::Paint("Black", {0.10f, 0.10f, 0.14f, 1.0f})};
}

// The line switches its own object off when a chain crosses it, so the
// banner is its sibling and stays.
FinishCollider& BuildFinish(engine::Transform& level, const Vector3& localPosition, const Quaternion& localRotation,
                            float width, const FinishLook& look) {
  engine::GameObject& finish = Placed("Finish", &level, localPosition, localRotation);
  engine::GameObject& line = Placed("FinishLine", &finish.transform(), Vector3(0.0f));
  engine::BoxCollider& trigger = line.AddComponent<engine::BoxCollider>();
  trigger.SetSize({width, kFinishHeight, kFinishDepth});
  trigger.SetCenter({0.0f, kFinishHeight * 0.5f, 0.0f});
  trigger.SetIsTrigger(true);
  FinishCollider& collider = line.AddComponent<FinishCollider>();
  BuildBanner(finish.transform(), width, look);
  return collider;
}

}  // namespace game
