/*
 * Builds each tween from a getter and setter of the transform, which Tweens uses to read and write
 * the animated property. Blendable rotation is the exception: it passes its own lambdas, so it
 * also has to set the target itself through Tied.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/tween/Tweens.h"

namespace engine {
namespace {

Tween Tied(Tween tween, Transform& transform) {
  tween.SetTarget(transform.id());
  return tween;
}

}  // namespace

Tween TweenMove(Transform& transform, const Vector3& end, float duration) {
  return Tweens::To(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Tween TweenLocalMove(Transform& transform, const Vector3& end, float duration) {
  return Tweens::To(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

Tween TweenRotate(Transform& transform, const Vector3& endDegrees, float duration) {
  // EulerTo instead of To, so that going from 350 to 10 degrees turns by 20 and not back by 340.
  return Tweens::EulerTo(transform, &Transform::eulerAngles, &Transform::SetEulerAngles, endDegrees, duration);
}

Tween TweenLocalRotate(Transform& transform, const Vector3& endDegrees, float duration) {
  return Tweens::EulerTo(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, endDegrees,
                         duration);
}

Tween TweenScale(Transform& transform, const Vector3& end, float duration) {
  return Tweens::To(transform, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}

Tween TweenBlendableMoveBy(Transform& transform, const Vector3& change, float duration) {
  return Tweens::BlendableBy(transform, &Transform::position, &Transform::SetPosition, change, duration);
}

Tween TweenBlendableRotateBy(Transform& transform, const Vector3& changeDegrees, float duration) {
  // A blendable tween sets getter() + increment; with a getter of zero the
  // setter receives the bare increment and turns the rotation by it.
  auto turn = [ref = Ref<Transform>(transform)](Vector3 increment) {
    // The transform is looked up on each call, and a step after it is gone does nothing. The
    // increment multiplies from the left to turn about the world axes; on the right it would turn
    // about the transform's own axes.
    if (Transform* t = ref.Get()) t->SetRotation(Euler(increment) * t->rotation());
  };
  // The zero getter is required: a real one would add the current angles to each increment and
  // turn too far.
  return Tied(Tweens::BlendableBy<Vector3>([] { return Vector3(0); }, turn, changeDegrees, duration), transform);
}

Tween TweenBlendableScaleBy(Transform& transform, const Vector3& change, float duration) {
  return Tweens::BlendableBy(transform, &Transform::localScale, &Transform::SetLocalScale, change, duration);
}

}  // namespace engine
