#pragma once
// The camera manager: the game's one camera, its framing rig and the two
// targets a player's chain moves, and the tween of the rig's smoothing
// factor that lets a snap ease back into normal following.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/base/Accessor.h"
#include "game/visuals/CameraTarget.h"
#include "game/visuals/CameraTargetAdjuster.h"
#include "game/visuals/FramingRig.h"

namespace game {

class M_Camera : public Manager<M_Camera> {
 public:
  static constexpr const char* kSceneObjectName = "M_Camera";

  // Cached References
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<FramingRig> framingRig;  // the rig on mainCamera's object
  engine::Ref<CameraTargetAdjuster> cameraTargetAdjuster;
  engine::Ref<CameraTarget> cameraTargetDown;  // the chain's foot
  engine::Ref<CameraTarget> cameraTargetUp;    // near the chain's top
  engine::Tween smoothTimeTween;  // the last smoothing tween started

  // Tweens the rig's MoveSmoothTime to _target over _time seconds after
  // _delay seconds (default ease). An earlier tween keeps running.
  void TweenSmoothTime(float _target, float _time, float _delay);
  // Stops the smoothing tween where it stands, then puts the camera at _t's world pose.
  void SetCameraTransform(const engine::Transform& _t);
  void EnableFramingRig();
};

}  // namespace game
