#include "engine/physics/detail/ColliderObjects.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// Rolling resistance of static colliders (m; Bullet scales it by the other
// body's friction, 0.5). Bullet's contacts feed a capsule that rolls on a box
// (a piece lying on the road), so that it rolls ever faster; with this a
// capsule rolling at the 7 rad/s spin limit stops within 8 s, a slower roll sooner.
constexpr double kStaticRollingFriction = 0.02;

// A point of `from`'s local frame and `from`'s rotation, in the frame of its
// ancestor `body` (world units along the body's axes). Walking the local
// poses up the hierarchy stays exact far from the origin, where a difference
// of world positions would not.
void RelativePose(const Transform& from, const Transform& body, const Vector3& point, Vector3d& position,
                  Quaterniond& rotation) {
  Vector3d p(point);
  Quaterniond q(1, 0, 0, 0);
  for (const Transform* t = &from; t && t != &body; t = t->parent()) {
    const Quaterniond local = ToDouble(t->localRotation());
    p = local * (Vector3d(t->localScale()) * p) + Vector3d(t->localPosition());
    q = local * q;
  }
  position = Vector3d(body.lossyScale()) * p;
  rotation = glm::normalize(q);
}

bool Near(const Vector3d& a, const Vector3d& b) { return glm::length(a - b) <= 1e-6; }

}  // namespace

void ColliderObjects::Refresh(ColliderList& colliders) {
  const std::uint64_t structure = Scene::structureVersion();
  for (auto& record : colliders) {
    ColliderRecord& c = *record;
    const Transform& t = *c.transform;
    const std::uint64_t version = t.worldVersion();
    if (version == c.seenVersion && !c.dirty) continue;
    c.seenVersion = version;
    if (c.structureSeen != structure) {
      c.attached = c.collider->attachedRigidbody();
      c.structureSeen = structure;
    }
    Rigidbody* rb = c.attached;
    BodyRecord* body = rb ? rb->m_record : nullptr;
    if (body != c.body || t.lossyScale() != c.scale) c.dirty = true;
    if (c.dirty) {
      Rebuild(c);
      continue;
    }
    if (!body) {
      PlaceStatic(c);
      continue;
    }
    Vector3d position;
    Quaterniond rotation;
    RelativePose(t, body->rb->transform(), c.geometry.center, position, rotation);
    if (Near(position, c.relPosition) && SameRotation(rotation, c.relRotation)) continue;
    c.relPosition = position;
    c.relRotation = rotation;
    if (!c.trigger) {
      body->shapeDirty = true;
      m_bodies.RemoveFromWorld(*body);
    }
  }
}

void ColliderObjects::Rebuild(ColliderRecord& c) {
  Collider& collider = *c.collider;
  const Transform& t = collider.transform();
  Rigidbody* rb = collider.attachedRigidbody();
  BodyRecord* body = rb ? rb->m_record : nullptr;
  Attach(c, nullptr);
  RemoveObject(c);
  c.trigger = collider.isTrigger();
  c.owner.trigger = c.trigger;
  c.geometry = collider.shape();
  c.scale = t.lossyScale();
  c.shape = MakeBulletShape(ScaledShape(c.geometry, c.scale));
  if (body) {
    RelativePose(t, body->rb->transform(), c.geometry.center, c.relPosition, c.relRotation);
  } else {
    c.relPosition = Vector3d(t.TransformPoint(c.geometry.center));
    c.relRotation = ToDouble(t.rotation());
  }
  Attach(c, body);
  c.dirty = false;
  if (!body || c.trigger) AddObject(c);
}

void ColliderObjects::Attach(ColliderRecord& c, BodyRecord* body) {
  if (c.body) {
    m_bodies.RemoveFromWorld(*c.body);  // its shape may still point at this collider's
    std::erase(c.body->solids, &c);
    std::erase(c.body->triggers, &c);
    c.body->shapeDirty = true;
  }
  c.body = body;
  c.owner.body = body;
  if (!body) return;
  (c.trigger ? body->triggers : body->solids).push_back(&c);
  if (!c.trigger) {
    m_bodies.RemoveFromWorld(*body);
    body->shapeDirty = true;
  }
}

void ColliderObjects::AddObject(ColliderRecord& c) {
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c.owner);
  int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (c.body) {
    // Rides on its body: moved every step, never sleeps.
    o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    m_poses.PlaceTriggers(*c.body);
    m_world.addCollisionObject(&o, kPairGroup, kPairMask);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    o.setRollingFriction(kStaticRollingFriction);
    o.setWorldTransform(MakeTransform(c.relPosition, c.relRotation));
    m_world.addCollisionObject(&o, kPairGroup, kPairMask);
    o.forceActivationState(ISLAND_SLEEPING);
    ++m_staticColliders;
  }
  c.inWorld = true;
  c.staticObject = !c.body;
}

void ColliderObjects::RemoveObject(ColliderRecord& c) {
  if (!c.object) return;
  if (c.inWorld) {
    m_world.removeCollisionObject(c.object.get());
    if (c.staticObject) --m_staticColliders;
  }
  c.inWorld = false;
  c.object.reset();
}

void ColliderObjects::PlaceStatic(ColliderRecord& c) {
  const Transform& t = c.collider->transform();
  c.relPosition = Vector3d(t.TransformPoint(c.geometry.center));
  c.relRotation = ToDouble(t.rotation());
  if (!c.object) return;
  c.object->setWorldTransform(MakeTransform(c.relPosition, c.relRotation));
  m_world.updateSingleAabb(c.object.get());
}

}  // namespace engine::physics_detail
