/*
 * Turns held keys and a stick reading into one smoothed number. Callers compute Target first and
 * pass the result to Step once per frame; Step keeps that target as the raw value and walks the
 * smoothed value toward it. Reset zeroes both.
 */
#include "engine/input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The small tolerance lets sums of float steps land on the target in the
// frame they should (40 steps of 0.025 reach 1 in exactly 1/3 s).
float MoveTowards(float current, float target, float maxStep) {
  if (std::abs(target - current) <= maxStep + 1e-6f) return target;
  return current + (target > current ? maxStep : -maxStep);
}

bool OppositeSigns(float a, float b) { return (a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f); }

}  // namespace

InputAxis::InputAxis(AxisSettings settings) : m_settings(std::move(settings)) {}

float InputAxis::StickValue(float stick) const {
  if (!std::isfinite(stick)) return 0.0f;
  stick = std::clamp(stick, -1.0f, 1.0f);
  const float dead = std::clamp(m_settings.stickDeadZone, 0.0f, 0.99f);
  const float size = std::abs(stick);
  if (size <= dead) return 0.0f;
  // Rescaling makes the output start from 0 at the dead zone's edge: with a zone of 0.19, a stick
  // at 0.595 gives (0.595 - 0.19) / 0.81 = 0.5.
  return std::copysign((size - dead) / (1.0f - dead), stick);
}

float InputAxis::Target(bool positiveHeld, bool negativeHeld, float stick) const {
  const float keys = (positiveHeld ? 1.0f : 0.0f) - (negativeHeld ? 1.0f : 0.0f);
  const float pad = StickValue(stick);
  return std::abs(pad) > std::abs(keys) ? pad : keys;
}

void InputAxis::Step(float target, float deltaTime) {
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) deltaTime = 0.0f;
  m_raw = target;
  if (m_settings.snap && OppositeSigns(target, m_value)) m_value = 0.0f;
  // Judged after the snap: going from 0.8 to -0.5, the value is already 0 here, so sensitivity
  // applies; without snap it would be gravity.
  const bool awayFromZero = std::abs(target) > std::abs(m_value);
  const float rate = awayFromZero ? m_settings.sensitivity : m_settings.gravity;
  m_value = MoveTowards(m_value, target, std::max(rate, 0.0f) * deltaTime);
}

void InputAxis::Reset() {
  m_value = 0.0f;
  m_raw = 0.0f;
}

}  // namespace engine
