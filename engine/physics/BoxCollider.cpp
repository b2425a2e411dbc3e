/*
 * Validates and stores the box extents, notifies on a real change and copies them into the shape
 * description.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/PhysicsLog.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& value) {
  if (!physics_detail::IsFiniteValue(value) || value.x < 0 || value.y < 0 || value.z < 0) {
    physics_detail::Refuse("BoxCollider.SetSize", gameObject(), physics_detail::Describe(value),
                           "finite sizes >= 0");
    return;
  }
  // Setting the same size again returns before the notification, so it causes no shape update.
  if (value == m_size) return;
  m_size = value;
  NotifyShapeChanged();
}

void BoxCollider::DescribeShape(ColliderShape& shape) const {
  shape.kind = ColliderShape::Kind::Box;
  shape.size = m_size;
}

}  // namespace engine
