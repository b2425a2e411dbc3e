/*
 * Holds a body's settings and pending input on the component, and tells the physics world when a
 * setting changes. A setter first refuses a bad value, then skips an unchanged one, then stores it
 * and passes on a change flag. Velocities, forces and torques take another path: they are stored
 * and flagged on the component without a notification, to act in the next step. Enabling resets
 * that motion state and joins the world, and disabling leaves it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsLog.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/World.h"

namespace engine {

using physics_detail::Describe;
using physics_detail::IsFiniteValue;
using physics_detail::Refuse;

// Callers store the new value first, since the world is handed the body itself and only a flag for
// what changed. With no record or no current world, the value simply stays in the member.
void Rigidbody::NotifyChanged(std::uint32_t what) {
  if (m_record) {
    if (auto* world = physics_detail::World::Current()) world->BodyChanged(*this, what);
  }
}

void Rigidbody::SetMass(float kilograms) {
  if (!(std::isfinite(kilograms) && kilograms > 0)) {
    Refuse("Rigidbody.SetMass", gameObject(), Describe(kilograms), "a finite mass > 0");
    return;
  }
  if (kilograms == m_mass) return;
  m_mass = kilograms;
  NotifyChanged(physics_detail::change::kMass);
}

void Rigidbody::SetDrag(float perSecond) {
  if (!(std::isfinite(perSecond) && perSecond >= 0)) {
    Refuse("Rigidbody.SetDrag", gameObject(), Describe(perSecond), "a finite drag >= 0");
    return;
  }
  if (perSecond == m_drag) return;
  m_drag = perSecond;
  NotifyChanged(physics_detail::change::kDrag);
}

void Rigidbody::SetAngularDrag(float perSecond) {
  if (!(std::isfinite(perSecond) && perSecond >= 0)) {
    Refuse("Rigidbody.SetAngularDrag", gameObject(), Describe(perSecond), "a finite drag >= 0");
    return;
  }
  if (perSecond == m_angularDrag) return;
  m_angularDrag = perSecond;
  // Shares its flag with SetDrag, so the flag alone doesn't tell which of the two drags changed.
  NotifyChanged(physics_detail::change::kDrag);
}

void Rigidbody::SetUseGravity(bool value) {
  if (value == m_useGravity) return;
  m_useGravity = value;
  NotifyChanged(physics_detail::change::kGravity);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (value == m_isKinematic) return;
  m_isKinematic = value;
  NotifyChanged(physics_detail::change::kKinematic);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (mode == m_detection) return;
  m_detection = mode;
  NotifyChanged(physics_detail::change::kDetection);
}

void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
  if (!IsFiniteValue(metresPerSecond)) {
    Refuse("Rigidbody.SetVelocity", gameObject(), Describe(metresPerSecond), "finite components");
    return;
  }
  m_velocity = metresPerSecond;
  // There is no equality test here: setting the velocity the body already has still counts as a
  // set.
  m_velocitySet = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (!IsFiniteValue(radiansPerSecond)) {
    Refuse("Rigidbody.SetAngularVelocity", gameObject(), Describe(radiansPerSecond), "finite components");
    return;
  }
  m_angularVelocity = radiansPerSecond;
  m_angularVelocitySet = true;
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  // Written as a negated comparison so that NaN, which compares false, is refused while infinity
  // passes.
  if (!(radiansPerSecond > 0)) {
    Refuse("Rigidbody.SetMaxAngularVelocity", gameObject(), Describe(radiansPerSecond), "a value > 0");
    return;
  }
  if (radiansPerSecond == m_maxAngularVelocity) return;
  m_maxAngularVelocity = radiansPerSecond;
  NotifyChanged(physics_detail::change::kMaxAngular);
}

// Each mode has its own sum because mass and time step enter each differently. Forces of 3 and 4
// on x give force.x = 7, and an added impulse of 2 stays apart in impulse.x.
void Rigidbody::Accumulate(PendingForces& f, const Vector3& value, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: f.force += value; break;
    case ForceMode::Acceleration: f.acceleration += value; break;
    case ForceMode::Impulse: f.impulse += value; break;
    case ForceMode::VelocityChange: f.velocityChange += value; break;
  }
  f.any = true;
}

void Rigidbody::AddForce(const Vector3& value, ForceMode mode) {
  if (!IsFiniteValue(value)) {
    Refuse("Rigidbody.AddForce", gameObject(), Describe(value), "finite components");
    return;
  }
  Accumulate(m_forces, value, mode);
}

void Rigidbody::AddTorque(const Vector3& value, ForceMode mode) {
  if (!IsFiniteValue(value)) {
    Refuse("Rigidbody.AddTorque", gameObject(), Describe(value), "finite components");
    return;
  }
  Accumulate(m_torques, value, mode);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  const Transform& t = transform();
  if (!m_record) return t.position();
  // The offset is turned by the rotation but not scaled. With com (0, 1, 0), a body at (5, 0, 0)
  // turned +90 degrees about z gives (4, 0, 0).
  return t.position() + t.rotation() * Vector3(m_record->com);
}

bool Rigidbody::isChainLink() const {
  return m_record && m_record->mode == physics_detail::BodyMode::ChainLink && m_record->chain;
}

bool Rigidbody::IsSleeping() const {
  // The record and mode tests come first, so Bullet's activity state is read only for a dynamic
  // body in the world.
  return m_record && m_record->inWorld && m_record->mode == physics_detail::BodyMode::Dynamic &&
         !m_record->body->isActive();
}

void Rigidbody::WakeUp() {
  // Passing true forces activation whatever the body's collision flags, and Bullet restarts its
  // stillness timer.
  if (m_record) m_record->body->activate(true);
}

void Rigidbody::OnEnable() {
  // Back at the transform's pose, at rest.
  m_velocity = m_angularVelocity = Vector3(0.0f);
  // Clearing comes before AddBody, so a velocity, force or torque given while disabled is dropped.
  m_velocitySet = m_angularVelocitySet = false;
  m_forces = {};
  m_torques = {};
  if (auto* world = physics_detail::World::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* world = physics_detail::World::Current()) world->RemoveBody(*this);
}

}  // namespace engine
