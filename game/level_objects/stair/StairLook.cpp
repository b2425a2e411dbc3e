#include "game/level_objects/stair/StairLook.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TextMesh.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

StairLook StairLook::Made() { return {looks::Paint("Step", {1.0f, 1.0f, 1.0f, 1.0f})}; }

// The step's object stands at the middle of its top face: the Stair compares
// the links' heights with its own. The box hangs below it.
Stair& BuildStep(engine::Transform& part, RoadPart& roadPart, const Vector3& localPosition,
                 const Quaternion& localRotation, const Vector3& size, int number, const StepColors& colors,
                 const StairLook& look) {
  engine::GameObject& go = Placed("Step_" + std::to_string(number), &part, localPosition, localRotation);
  engine::BoxCollider& trigger = go.AddComponent<engine::BoxCollider>();
  trigger.SetSize(size);
  trigger.SetCenter({0.0f, -size.y * 0.5f, 0.0f});
  trigger.SetIsTrigger(true);
  Stair& stair = go.AddComponent<Stair>();
  stair.roadPart = roadPart;
  stair.number = number;
  engine::Mesh box = looks::Moved(engine::MeshFactory::Box(size), {0.0f, -size.y * 0.5f, 0.0f});
  box.colors.assign(box.positions.size(), colors.face);
  looks::Draw(go, std::make_shared<engine::Mesh>(std::move(box)), look.paint);
  // Only a thin top is solid: pieces cut off inside the step fall to the road
  // below instead of being thrown out of a solid box.
  engine::GameObject& top = Placed("StepTop", &go.transform(), {0.0f, -kStepTopThickness * 0.5f, 0.0f});
  top.AddComponent<engine::BoxCollider>().SetSize({size.x, kStepTopThickness, size.z});
  // The number painted twice on the tread, a third of the way in from each
  // side, where the chain does not stand on it; read from behind.
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& label = Placed("Number", &go.transform(), {side * size.x / 3.0f, 0.015f, -size.z * 0.2f},
                                       engine::Euler({90.0f, 0.0f, 0.0f}));
    engine::TextMesh& text = label.AddComponent<engine::TextMesh>();
    text.SetText(std::to_string(number + 1));
    engine::TextStyle style = text.style();
    style.size = std::min(look.numberSize, size.z * 0.45f);
    style.color = colors.number;
    style.align = engine::HorizontalAlign::Centre;
    style.verticalAlign = engine::VerticalAlign::Middle;
    text.SetStyle(style);
  }
  return stair;
}

}  // namespace game
