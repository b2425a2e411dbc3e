#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Curve.h"
#include "game/base/Accessor.h"

namespace game {

// The tuning curves set in the scene; other components evaluate them.
class M_Ease : public Manager<M_Ease> {
 public:
  static constexpr const char* kSceneObjectName = "M_Ease";

  engine::Curve easeReturn;           // level bar star markers, as a tween ease
  engine::Curve rotationTime;         // per link, at its position / 40
  engine::Curve joystickEaseX;        // at |joystick x|
  engine::Curve joystickEaseY;        // at |joystick y|
  engine::Curve speedEase;            // the player's speed tween
  engine::Curve springPositionCurve;  // joint spring, at link index / 25
  engine::Curve dampingCurve;         // joint damper, at link index / 25
  engine::Curve dragCurve;            // link drag, at link position / 25
  engine::Curve fadeOutEase;          // star collectables fading at the end
};

}  // namespace game
