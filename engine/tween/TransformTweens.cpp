#include "engine/tween/TransformTweens.h"

#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// The getters and setters go through a handle: the tween checks its target
// before every advance, and the handle keeps a stray call harmless too.
using Getter = Vector3 (Transform::*)() const;
using Setter = void (Transform::*)(const Vector3&);

TweenGetter<Vector3> Read(Transform& transform, Getter getter) {
  return [ref = Ref<Transform>(transform), getter] {
    Transform* t = ref.Get();
    return t ? (t->*getter)() : Vector3(0);
  };
}

TweenSetter<Vector3> Write(Transform& transform, Setter setter) {
  return [ref = Ref<Transform>(transform), setter](Vector3 v) {
    if (Transform* t = ref.Get()) (t->*setter)(v);
  };
}

Tween Tied(Tween tween, Transform& transform) {
  tween.SetTarget(transform.id());
  return tween;
}

}  // namespace

Tween TweenMove(Transform& transform, const Vector3& end, float duration) {
  return Tied(Tweens::To<Vector3>(Read(transform, &Transform::position), Write(transform, &Transform::SetPosition),
                                  end, duration),
              transform);
}

Tween TweenLocalMove(Transform& transform, const Vector3& end, float duration) {
  return Tied(Tweens::To<Vector3>(Read(transform, &Transform::localPosition),
                                  Write(transform, &Transform::SetLocalPosition), end, duration),
              transform);
}

Tween TweenRotate(Transform& transform, const Vector3& endDegrees, float duration) {
  return Tied(Tweens::EulerTo(Read(transform, &Transform::eulerAngles), Write(transform, &Transform::SetEulerAngles),
                              endDegrees, duration),
              transform);
}

Tween TweenLocalRotate(Transform& transform, const Vector3& endDegrees, float duration) {
  return Tied(Tweens::EulerTo(Read(transform, &Transform::localEulerAngles),
                              Write(transform, &Transform::SetLocalEulerAngles), endDegrees, duration),
              transform);
}

Tween TweenScale(Transform& transform, const Vector3& end, float duration) {
  return Tied(Tweens::To<Vector3>(Read(transform, &Transform::localScale), Write(transform, &Transform::SetLocalScale),
                                  end, duration),
              transform);
}

Tween TweenBlendableMoveBy(Transform& transform, const Vector3& change, float duration) {
  return Tied(Tweens::BlendableBy<Vector3>(Read(transform, &Transform::position),
                                           Write(transform, &Transform::SetPosition), change, duration),
              transform);
}

Tween TweenBlendableRotateBy(Transform& transform, const Vector3& changeDegrees, float duration) {
  // A blendable tween sets getter() + increment; with a getter of zero the
  // setter receives the bare increment and turns the rotation by it.
  auto turn = [ref = Ref<Transform>(transform)](Vector3 increment) {
    if (Transform* t = ref.Get()) t->SetRotation(Euler(increment) * t->rotation());
  };
  return Tied(Tweens::BlendableBy<Vector3>([] { return Vector3(0); }, turn, changeDegrees, duration), transform);
}

Tween TweenBlendableScaleBy(Transform& transform, const Vector3& change, float duration) {
  return Tied(Tweens::BlendableBy<Vector3>(Read(transform, &Transform::localScale),
                                           Write(transform, &Transform::SetLocalScale), change, duration),
              transform);
}

}  // namespace engine
