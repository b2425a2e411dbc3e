#pragma once
// Private: how Bullet holds each body. Its centre of mass is the
// volume-weighted centre of its solid colliders (triggers weigh nothing) and
// its inertia comes from their shapes about it (diagonal, parallel axes);
// its shape is the one collider's, or a compound when there are several or
// one is turned; without colliders it is an empty shape at the transform's
// origin with a 0.5 m ball's inertia. Its mode (dynamic, kinematic, chain
// link) sets mass, flags, gravity, damping and continuous detection, and it
// enters Bullet's world at its transform's pose.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/PoseSync.h"

namespace engine::physics_detail {

class BulletBodies {
 public:
  BulletBodies(btDiscreteDynamicsWorld& world, const PoseSync& poses) : m_world(world), m_poses(poses) {}

  // Centre of mass, inertia and shape from the body's solid colliders (the
  // body leaves Bullet's world). True when the body belongs to a chain, whose
  // link frames sit at the centres of mass: the chain must be planned again.
  bool RebuildShape(BodyRecord& body);
  // Mass, flags, damping, gravity and continuous detection as the mode says.
  void ApplyMode(BodyRecord& body);
  void AddToWorld(BodyRecord& body);
  void RemoveFromWorld(BodyRecord& body);

 private:
  btDiscreteDynamicsWorld& m_world;
  const PoseSync& m_poses;
};

}  // namespace engine::physics_detail
