#pragma once
// The chain's physical template and its tuning curves, in one place: the
// player, enemy and piece templates build their links from these values, and
// the game scene hands the curves to M_Ease and M_Logic. docs/tuning.md,
// "Chain", says what each value does and why it has its value.
#include "engine/tween/Curve.h"

namespace content {

struct ChainTuning {
  // Link objects in every chain template: growth reaches 25 and a start size
  // of up to 30 stays possible.
  static constexpr int kLinkCount = 30;
  // The game stacks links this far apart, and the base link stands this high
  // above the road on the feet.
  static constexpr float kLinkSpacing = 0.5f;
  static constexpr float kBaseHeight = 0.5f;

  // A link's origin is its bottom end, the pivot of the joint below it. The
  // capsule reaches a little past both ends so that a link standing exactly
  // on a step's top still enters the step.
  static constexpr float kCapsuleRadius = 0.25f;
  static constexpr float kCapsuleHeight = 0.6f;
  static constexpr float kCapsuleCenter = 0.25f;

  // Bodies. The template drag only has to be non-zero: the drag curve
  // replaces it.
  static constexpr float kTemplateDrag = 1.0f;
  static constexpr float kAngularDrag = 0.05f;
  static constexpr float kMaxAngularVelocity = 20.0f;  // rad/s
  // Joint drives: the most torque either drive gives, N m.
  static constexpr float kDriveMaximumForce = 200.0f;

  // M_Logic
  static constexpr bool kDependOnSize = true;
  static engine::Curve TwistCurve();

  // M_Ease
  static engine::Curve SpringPositionCurve();
  static engine::Curve DampingCurve();
  static engine::Curve DragCurve();
  static engine::Curve RotationTime();
  static engine::Curve JoystickEaseX();
  static engine::Curve JoystickEaseY();
  static engine::Curve SpeedEase();
  static engine::Curve EaseReturn();
  static engine::Curve FadeOutEase();
};

}  // namespace content
