/*
 * Routes Euler tween creation and the kill-all call to whichever manager is current when the call
 * is made.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

TweenManager* Tweens::Manager() {
  TweenManager* m = TweenManager::Current();
  if (m == nullptr) Log("Tweens: no current TweenManager; no tween created");
  return m;
}

Tween Tweens::EulerTo(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endDegrees, float duration) {
  TweenManager* m = Manager();
  // The empty Tween ignores chained setters, so callers need no check.
  return m ? m->EulerTo(std::move(getter), std::move(setter), endDegrees, duration) : Tween{};
}

Tween Tweens::EulerBy(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 byDegrees, float duration) {
  TweenManager* m = Manager();
  return m ? m->EulerBy(std::move(getter), std::move(setter), byDegrees, duration) : Tween{};
}

void Tweens::KillAll() {
  // Reads Current() directly, since Manager() would log about a tween not being created.
  if (TweenManager* m = TweenManager::Current()) m->KillAll();
}

}  // namespace engine
