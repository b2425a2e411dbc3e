#include "game/visuals/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/Motion.h"

namespace game {

namespace {

// Two sines a channel at rates that never line up: it wanders instead of
// buzzing at one pitch.
float Wobble(float t, float a, float b, float phase) {
  return 0.65f * std::sin(a * t + phase) + 0.35f * std::sin(b * t + 2.3f * phase);
}

}  // namespace

void CameraShake::Kick(float amount) {
  if (!(amount > 0.0f) || !MotionAllowed()) return;
  m_trauma = std::min(1.0f, m_trauma + std::min(amount, 1.0f));
}

void CameraShake::Update() {
  if (!m_applied) return;
  m_applied = false;
  engine::Transform& t = transform();
  if (t.position() != m_shaken || t.rotation() != m_shakenRotation) return;  // moved by someone else: theirs stands
  t.SetPositionAndRotation(m_base, m_baseRotation);
}

void CameraShake::LateUpdate() {
  if (m_trauma <= 0.0f) {
    m_offset = Vector3(0.0f);
    m_turn = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  const float dt = std::max(0.0f, engine::Time::unscaledDeltaTime());
  m_clock += dt;
  const float strength = m_trauma * m_trauma;
  m_trauma = std::max(0.0f, m_trauma - drainPerSecond * dt);
  const float w = 6.2831853f * rate;
  const float s = m_clock;
  engine::Transform& t = transform();
  m_base = t.position();
  m_baseRotation = t.rotation();
  // Sideways and up in the camera's own frame: the view shakes, not the road.
  m_offset = maxOffset * strength *
             (Wobble(s, w, 1.73f * w, 0.4f) * t.right() + Wobble(s, 0.91f * w, 1.37f * w, 2.1f) * t.up());
  const float roll = glm::radians(maxAngle * strength * Wobble(s, 0.83f * w, 1.61f * w, 4.0f));
  const float pitch = glm::radians(0.6f * maxAngle * strength * Wobble(s, 1.11f * w, 1.97f * w, 5.3f));
  m_turn = glm::angleAxis(roll, Vector3(0.0f, 0.0f, 1.0f)) * glm::angleAxis(pitch, Vector3(1.0f, 0.0f, 0.0f));
  t.SetPositionAndRotation(m_base + m_offset, m_baseRotation * m_turn);
  // Read back, not as asked: the transform may round what it was given.
  m_shaken = t.position();
  m_shakenRotation = t.rotation();
  m_applied = true;
  if (m_trauma <= 0.0f) m_clock = 0.0f;
}

}  // namespace game
