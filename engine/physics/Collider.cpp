/*
 * Keeps a collider's trigger flag and centre and tells the current physics world when either
 * changes. The setters drop a value equal to the stored one, store any other, and then go through
 * NotifyShapeChanged. OnEnable and OnDisable add the collider to the world and take it out again.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FastCast.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsLog.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/World.h"

namespace engine {

void Collider::SetIsTrigger(bool value) {
  if (value == m_isTrigger) return;
  m_isTrigger = value;
  NotifyShapeChanged();
}

void Collider::SetCenter(const Vector3& local) {
  if (!physics_detail::IsFiniteValue(local)) {
    physics_detail::Refuse("Collider.SetCenter", gameObject(), physics_detail::Describe(local), "finite components");
    return;
  }
  if (local == m_center) return;
  m_center = local;
  NotifyShapeChanged();
}

// A disabled Rigidbody counts as absent, so the walk goes on above it.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      auto* rb = FastCast<Rigidbody>(go.GetComponentAt(i));
      if (rb && rb->isActiveAndEnabled() && !rb->isBeingDestroyed()) return rb;
    }
  }
  return nullptr;
}

ColliderShape Collider::shape() const {
  ColliderShape s;
  DescribeShape(s);
  // Set after DescribeShape, so the base's centre wins over anything a subclass wrote there.
  s.center = m_center;
  return s;
}

void Collider::NotifyShapeChanged() {
  // With no record the change is just stored; shape() reads the members afresh on each call.
  if (!m_record) return;
  if (auto* world = physics_detail::World::Current()) world->ColliderChanged(*this);
}

void Collider::OnEnable() {
  if (auto* world = physics_detail::World::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* world = physics_detail::World::Current()) world->RemoveCollider(*this);
}

}  // namespace engine
