#pragma once
// How the finish looks and is put together: a trigger across the road and,
// beside it, what shows.
//
//   "Finish"          at the finish distance, facing along the road
//     "FinishLine"    FinishCollider on a trigger kFinishHeight high and as
//                     wide as the road; it switches itself off when crossed
//     "FinishBanner"  its sibling, so it stays: two posts, the word FINISH
//                     painted on the road before the line, a chequered strip
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/base/Types.h"
#include "game/level_objects/finish/FinishCollider.h"

namespace game {

// Height of the finish line's trigger above the road, metres.
inline constexpr float kFinishHeight = 4.0f;

// The paints of a level's banner.
struct FinishLook {
  std::shared_ptr<engine::Material> white;
  std::shared_ptr<engine::Material> black;

  static FinishLook Made();
};

// The finish `width` metres across at its local pose under `level`.
FinishCollider& BuildFinish(engine::Transform& level, const Vector3& localPosition, const Quaternion& localRotation,
                            float width, const FinishLook& look);

}  // namespace game
