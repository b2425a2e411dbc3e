#include "game/level_objects/stair/StairLook.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/ObjectLooks.h"

namespace game {

StairLook StairLook::Made() {
  return {{looks::Paint("Step A", {0.98f, 0.86f, 0.55f, 1.0f}), looks::Paint("Step B", {0.92f, 0.74f, 0.45f, 1.0f})}};
}

// The step's object stands at the middle of its top face: the Stair compares
// the links' heights with its own. The box hangs below it.
Stair& BuildStep(engine::Transform& part, RoadPart& roadPart, const Vector3& localPosition,
                 const Quaternion& localRotation, const Vector3& size, int number, const StairLook& look) {
  engine::GameObject& go = Placed("Step_" + std::to_string(number), &part, localPosition, localRotation);
  engine::BoxCollider& trigger = go.AddComponent<engine::BoxCollider>();
  trigger.SetSize(size);
  trigger.SetCenter({0.0f, -size.y * 0.5f, 0.0f});
  trigger.SetIsTrigger(true);
  Stair& stair = go.AddComponent<Stair>();
  stair.roadPart = roadPart;
  stair.number = number;
  looks::Draw(go, std::make_shared<engine::Mesh>(looks::Moved(engine::MeshFactory::Box(size), {0.0f, -size.y * 0.5f, 0.0f})),
              look.paints[number % 2]);
  // Only a thin top is solid: pieces cut off inside the step fall to the road
  // below instead of being thrown out of a solid box.
  engine::GameObject& top = Placed("StepTop", &go.transform(), {0.0f, -kStepTopThickness * 0.5f, 0.0f});
  top.AddComponent<engine::BoxCollider>().SetSize({size.x, kStepTopThickness, size.z});
  return stair;
}

}  // namespace game
