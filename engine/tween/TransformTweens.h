#pragma once
// Tweens of a Transform's pose, each tied to the transform as its target, so
// they die quietly with it (and keep running while its object is inactive).
// They go through the current TweenManager, like Tweens::To.
//
// Rotations work on Euler angles in degrees: the "to" tweens go the shorter
// way on each axis. The blendable rotation turns the transform by each
// advance's increment about the world axes (q = Euler(increment) * q), so
// several of them, and anything else turning the transform, combine; for a
// turn about world up alone that is the same as adding to the y angle.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// World position to `end`.
Tween TweenMove(Transform& transform, const Vector3& end, float duration);
// Local position to `end`.
Tween TweenLocalMove(Transform& transform, const Vector3& end, float duration);
// World rotation to the Euler angles `endDegrees`, the shorter way on each axis.
Tween TweenRotate(Transform& transform, const Vector3& endDegrees, float duration);
// Local rotation to the Euler angles `endDegrees`, the shorter way on each axis.
Tween TweenLocalRotate(Transform& transform, const Vector3& endDegrees, float duration);
// Local scale to `end`.
Tween TweenScale(Transform& transform, const Vector3& end, float duration);

// Blendable and relative: each adds its change on top of whatever else moves the transform.
// World position changed by `change`.
Tween TweenBlendableMoveBy(Transform& transform, const Vector3& change, float duration);
// Turned by the Euler angles `changeDegrees`, about the world axes.
Tween TweenBlendableRotateBy(Transform& transform, const Vector3& changeDegrees, float duration);
// Local scale changed by `change`.
Tween TweenBlendableScaleBy(Transform& transform, const Vector3& change, float duration);

}  // namespace engine
