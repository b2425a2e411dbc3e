#pragma once
// The camera part of the game scene, built with the game's tuning
// (docs/tuning.md, "Camera"):
//   "M_Camera"       the manager, holding the references below
//   "Main Camera"    Camera (tagged main), FramingRig, DepthTexture, CameraShake
//   "CameraTargets"  CameraTargetAdjuster, with the foot and top targets
//                    "CameraTargetDown" and "CameraTargetUp" below it, each
//                    with a small marker sphere (hidden unless debugging)
#include "engine/core/Transform.h"
#include "game/visuals/M_Camera.h"

namespace game {

struct CameraRig {
  static constexpr float kFieldOfView = 60.0f;  // vertical, degrees
  static constexpr float kNearClip = 0.3f;
  static constexpr float kFarClip = 1000.0f;

  // Builds the objects under `parent` (the scene root when empty) and returns the manager.
  static M_Camera& Build(engine::Transform* parent = nullptr);
};

}  // namespace game
