#pragma once
// A point the camera frames. It carries a marker mesh that shows only while
// M_Logic's debugCameraTargets is set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace game {

class CameraTarget : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;  // the marker: first mesh renderer here or below

  void Awake() override;

  // Moves the target to _targetPos (world) over _time seconds with the default ease.
  engine::Tween TweenToPosition(const engine::Vector3& _targetPos, float _time);
};

}  // namespace game
