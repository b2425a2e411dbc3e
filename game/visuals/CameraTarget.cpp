#include "game/visuals/CameraTarget.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/M_Logic.h"

namespace game {

void CameraTarget::Awake() {
  // Inactive children count: a marker switched off in the scene is still this target's.
  meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
  const M_Logic* logic = M_Logic::I();
  const bool debug = logic && logic->debugCameraTargets;
  if (meshRenderer && !debug) meshRenderer->SetEnabled(false);
}

engine::Tween CameraTarget::TweenToPosition(const engine::Vector3& _targetPos, float _time) {
  return engine::TweenMove(transform(), _targetPos, _time);
}

}  // namespace game
