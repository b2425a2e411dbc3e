/*
 * Eases the framing rig's smoothing factor over time, places the camera outright and switches the
 * rig on. A missing reference is logged and ends the call early.
 */
#include "game/visuals/M_Camera.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

void ReportMissing(const char* field, const char* what) {
  engine::Log(std::string("M_Camera: ") + field + " is not set; " + what);
}

}  // namespace

void M_Camera::TweenSmoothTime(float _target, float _time, float _delay) {
  if (!framingRig) return ReportMissing("framingRig", "no smoothing tween");
  // The lambdas capture this copy instead of the manager, so a later change of framingRig does not
  // redirect a running tween.
  const engine::Ref<FramingRig> rig = framingRig;
  smoothTimeTween =
      engine::Tweens::To<float>([rig] { return rig->MoveSmoothTime; }, [rig](float v) { rig->MoveSmoothTime = v; },
                                _target, _time)
          .SetDelay(_delay)
          .SetTarget(rig)
          .OnComplete([rig, _target] {
            if (rig) rig->MoveSmoothTime = _target;
          });
}

void M_Camera::SetCameraTransform(const engine::Transform& _t) {
  // Killed without completing: MoveSmoothTime keeps the value it has reached.
  smoothTimeTween.Kill();
  if (!mainCamera) return ReportMissing("mainCamera", "the camera was not placed");
  mainCamera->transform().SetPositionAndRotation(_t.position(), _t.rotation());
}

void M_Camera::EnableFramingRig() {
  if (!framingRig) return ReportMissing("framingRig", "nothing to enable");
  framingRig->SetEnabled(true);
}

}  // namespace game
