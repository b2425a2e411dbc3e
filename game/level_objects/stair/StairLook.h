#pragma once
// How a stair step looks and is put together: a box across the road in its
// own colour (the level's world shades the steps from the foot to the top, so
// the climb shows how far it came), its number painted on its top, a trigger
// the size of the box and a thin solid top.
//
//   "Step_<i>"    Stair on a trigger BoxCollider hanging below its origin,
//                 which stands at the middle of the step's top face: the
//                 height the Stair compares links with
//     "StepTop"   a solid box kStepTopThickness thick, to land on
//     "Number"    two, TextMesh: i + 1, painted on the top to either side
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/base/Types.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/level_objects/stair/Stair.h"

namespace game {

// Thickness of a step's solid top, metres.
inline constexpr float kStepTopThickness = 0.1f;

// What every step of a level shares: a white paint (each step's colour is in
// its mesh) and the numbers' size.
struct StairLook {
  std::shared_ptr<engine::Material> paint;
  float numberSize = 1.3f;  // metres, the em size, at most about half the step's depth

  static StairLook Made();
};

// One step's own colours.
struct StepColors {
  engine::Color face{0.98f, 0.86f, 0.55f, 1.0f};
  engine::Color number{0.27f, 0.15f, 0.30f, 1.0f};
};

// Step `number` (from 0 at the foot of its stairs) of `size` metres (width,
// height from the road to the top, depth) at its local pose under `part`, the
// road part it belongs to.
Stair& BuildStep(engine::Transform& part, RoadPart& roadPart, const Vector3& localPosition,
                 const Quaternion& localRotation, const Vector3& size, int number, const StepColors& colors,
                 const StairLook& look);

}  // namespace game
