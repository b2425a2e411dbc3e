/*
 * Turns tween progress into eased progress with stateless formulas. EvaluateEase settles NaN and
 * both ends before it picks a curve, so the helpers need not be exact there. Several curves are
 * derived from one base shape: 1 - f(1 - t) swaps In and Out, and InOut forms fit a half-size copy
 * into each half. EaseName has its own switch, so a new enumerator needs a case in both.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1 / d. Each later
// branch shifts t to the middle of its arc and lifts the low point to fit: the second is 0.5 / d
// wide on either side, which adds 0.25, hence the 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Negative until t = c / (c + 1), about 0.63; mirrored for OutBack, this dip becomes the
// overshoot.
float InBack(float t) {
  constexpr float c = kEaseBackOvershoot;
  return (c + 1.0f) * t * t * t - c * t * t;
}

float InOutBack(float t) {
  // Each half is scaled by 0.5, which would also halve the overshoot; the larger constant brings
  // it back to about 10%.
  constexpr float c = kEaseBackOvershoot * 1.525f;
  const float u = 2.0f * t;
  if (t < 0.5f) return (u * u * ((c + 1.0f) * u - c)) * 0.5f;
  const float v = u - 2.0f;
  return (v * v * ((c + 1.0f) * v + c) + 2.0f) * 0.5f;
}

// Only called for t strictly inside (0, 1).
float InElastic(float t) {
  constexpr float p = kEaseElasticPeriod;
  // A quarter period of phase puts the sine at -1 when t is 1, so the curve arrives at 1. Near t =
  // 0 the factor 2^-10 still leaves a small residue.
  constexpr float s = p / 4.0f;
  return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * (2.0f * kPi) / p);
}

float OutElastic(float t) {
  constexpr float p = kEaseElasticPeriod;
  constexpr float s = p / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

float InOutElastic(float t) {
  constexpr float p = kEaseElasticPeriod * 1.5f;
  constexpr float s = p / 4.0f;
  // u runs from -1 to 1 around the midpoint. At u = 0 the wave is -1, so both branches give 0.5
  // and join without a jump.
  const float u = 2.0f * t - 1.0f;
  const float wave = std::sin((u - s) * (2.0f * kPi) / p);
  if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * wave;
  return 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

// The In/Out/InOut family of a power curve.
float PowIn(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
float PowOut(float t, int n) { return 1.0f - PowIn(1.0f - t, n); }
// The second half is the first turned about (0.5, 0.5): with n = 2, t = 0.25 gives 0.125 and t =
// 0.75 gives 0.875.
float PowInOut(float t, int n) {
  if (t < 0.5f) return PowIn(2.0f * t, n) * 0.5f;
  return 1.0f - PowIn(2.0f - 2.0f * t, n) * 0.5f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are exact by construction, not by the formulas' rounding.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return 1.0f - InBack(1.0f - t);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::InQuart: return "InQuart";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InOutQuart: return "InOutQuart";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutBack: return "InOutBack";
    case Ease::InElastic: return "InElastic";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutElastic: return "InOutElastic";
    case Ease::InBounce: return "InBounce";
    case Ease::OutBounce: return "OutBounce";
    case Ease::InOutBounce: return "InOutBounce";
  }
  return "?";
}

}  // namespace engine
