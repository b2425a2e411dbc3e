/*
 * Each setter refuses a bad value and keeps the old one, returns quietly when nothing changes, and
 * otherwise stores the value and notifies. DescribeShape later copies all three values into the
 * shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/physics/detail/PhysicsLog.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) {
  if (!(std::isfinite(value) && value >= 0)) {
    physics_detail::Refuse("CapsuleCollider.SetRadius", gameObject(), physics_detail::Describe(value),
                           "a finite radius >= 0");
    return;
  }
  if (value == m_radius) return;
  m_radius = value;
  NotifyShapeChanged();
}

// Radius and height are not checked against each other, so they can be set in either order: with
// radius 0.5, a height of 0.6 is stored as given.
void CapsuleCollider::SetHeight(float value) {
  if (!(std::isfinite(value) && value >= 0)) {
    physics_detail::Refuse("CapsuleCollider.SetHeight", gameObject(), physics_detail::Describe(value),
                           "a finite height >= 0");
    return;
  }
  if (value == m_height) return;
  m_height = value;
  NotifyShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    physics_detail::Refuse("CapsuleCollider.SetDirection", gameObject(), std::to_string(axis), "0, 1 or 2");
    return;
  }
  if (axis == m_direction) return;
  m_direction = axis;
  NotifyShapeChanged();
}

void CapsuleCollider::DescribeShape(ColliderShape& shape) const {
  shape.kind = ColliderShape::Kind::Capsule;
  shape.radius = m_radius;
  shape.height = m_height;
  shape.direction = m_direction;
}

}  // namespace engine
