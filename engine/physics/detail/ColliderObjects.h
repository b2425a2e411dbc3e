#pragma once
// Private: every collider's part in Bullet. Before each step (and each ray
// cast) a collider that moved or changed is read again: it may belong to
// another body, have a new scale or pose relative to its body, or a new
// shape. A body's solid colliders make its shape (BulletBodies); a static
// collider, and a trigger riding on a body, are collision objects of their
// own (triggers answer no contact). Sizes scale with the object's world scale.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BulletBodies.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/PoseSync.h"

namespace engine::physics_detail {

class ColliderObjects {
 public:
  ColliderObjects(btDiscreteDynamicsWorld& world, BulletBodies& bodies, const PoseSync& poses)
      : m_world(world), m_bodies(bodies), m_poses(poses) {}

  // One pass over the colliders: moved ones may have a new body, scale or
  // relative pose; changed ones are built again.
  void Refresh(ColliderList& colliders);
  // Moves a collider onto a body's lists (or off them, nullptr); the body's shape is rebuilt.
  void Attach(ColliderRecord& collider, BodyRecord* body);
  // The collider's own object (static or trigger) leaves Bullet's world.
  void RemoveObject(ColliderRecord& collider);
  int staticCount() const { return m_staticColliders; }

 private:
  void Rebuild(ColliderRecord& collider);
  void AddObject(ColliderRecord& collider);
  void PlaceStatic(ColliderRecord& collider);

  btDiscreteDynamicsWorld& m_world;
  BulletBodies& m_bodies;
  const PoseSync& m_poses;
  int m_staticColliders = 0;
};

}  // namespace engine::physics_detail
