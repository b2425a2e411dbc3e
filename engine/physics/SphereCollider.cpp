/*
 * Passes a checked radius to the collider's shape description, and a real change of radius is
 * announced through NotifyShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/detail/PhysicsLog.h"

namespace engine {

void SphereCollider::SetRadius(float value) {
  if (!(std::isfinite(value) && value >= 0)) {
    physics_detail::Refuse("SphereCollider.SetRadius", gameObject(), physics_detail::Describe(value),
                           "a finite radius >= 0");
    return;
  }
  // Setting the same radius again announces nothing, so it triggers no shape update.
  if (value == m_radius) return;
  m_radius = value;
  NotifyShapeChanged();
}

void SphereCollider::DescribeShape(ColliderShape& shape) const {
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = m_radius;
}

}  // namespace engine
