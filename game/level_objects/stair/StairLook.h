#pragma once
// How a stair step looks and is put together: a box across the road in one
// of two paints by turns, a trigger the size of the box and a thin solid top.
//
//   "Step_<i>"    Stair on a trigger BoxCollider hanging below its origin,
//                 which stands at the middle of the step's top face: the
//                 height the Stair compares links with
//     "StepTop"   a solid box kStepTopThickness thick, to land on
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/base/Types.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/level_objects/stair/Stair.h"

namespace game {

// Thickness of a step's solid top, metres.
inline constexpr float kStepTopThickness = 0.1f;

// The paints a level's steps share, by turns from the foot.
struct StairLook {
  std::shared_ptr<engine::Material> paints[2];

  static StairLook Made();
};

// Step `number` (from 0 at the foot of its stairs) of `size` metres (width,
// height from the road to the top, depth) at its local pose under `part`, the
// road part it belongs to.
Stair& BuildStep(engine::Transform& part, RoadPart& roadPart, const Vector3& localPosition,
                 const Quaternion& localRotation, const Vector3& size, int number, const StairLook& look);

}  // namespace game
