/*
 * Builds a fresh curve on every call and returns it by value, so a caller that alters its copy
 * does not affect the next call.
 */
#include "content/templates/ChainTuning.h"

namespace content {

using engine::Curve;

// docs/tuning.md, "Chain", says why each curve has its shape.

Curve ChainTuning::TwistCurve() { return Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.5f); }

// The first two keys hold the same value with zero tangents, so the curve stays low until 0.1 and
// then climbs to 1 at 0.2.
Curve ChainTuning::SpringPositionCurve() {
  return Curve{{0.0f, 0.03f, 0.0f, 0.0f}, {0.1f, 0.03f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f, 0.0f}};
}
Curve ChainTuning::DampingCurve() { return Curve::Constant(0.01f); }
Curve ChainTuning::DragCurve() { return Curve::Linear(0.0f, 1.0f, 1.0f, 3.0f); }
Curve ChainTuning::RotationTime() { return Curve::EaseInOut(0.0f, 0.25f, 0.6f, 0.15f); }

Curve ChainTuning::JoystickEaseX() { return Curve{{0.0f, 0.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.5f, 1.5f}}; }
Curve ChainTuning::JoystickEaseY() { return Curve{{0.0f, 0.0f, 0.4f, 0.4f}, {1.0f, 0.8f, 1.2f, 1.2f}}; }
Curve ChainTuning::SpeedEase() {
  return Curve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
}
// Same rise and fall as SpeedEase, but the peak comes at 0.35 instead of 0.2.
Curve ChainTuning::EaseReturn() {
  return Curve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.35f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
}
Curve ChainTuning::FadeOutEase() { return Curve{{0.0f, 0.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 3.0f, 3.0f}}; }

}  // namespace content
