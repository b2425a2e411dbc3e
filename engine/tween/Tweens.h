#pragma once
// The creation helpers game code uses: each goes to the scene's current
// TweenManager (see TweenManager for how tweens run). With no manager
// installed they log one line and return an empty handle.
#include "engine/tween/TweenManager.h"

namespace engine {

class Tweens {
 public:
  Tweens() = delete;

  template <TweenValue T>
  static Tween To(TweenGetter<T> getter, TweenSetter<T> setter, T endValue, float duration) {
    TweenManager* m = Manager();
    return m ? m->To<T>(std::move(getter), std::move(setter), endValue, duration) : Tween{};
  }
  template <TweenValue T>
  static Tween BlendableBy(TweenGetter<T> getter, TweenSetter<T> setter, T change, float duration) {
    TweenManager* m = Manager();
    return m ? m->BlendableBy<T>(std::move(getter), std::move(setter), change, duration) : Tween{};
  }
  static Tween EulerTo(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endDegrees, float duration);
  static Tween EulerBy(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 byDegrees, float duration);
  static void KillAll();

 private:
  // Current(), or nullptr after logging that there is none.
  static TweenManager* Manager();
};

}  // namespace engine
