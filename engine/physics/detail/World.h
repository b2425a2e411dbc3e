#pragma once
// Private: the physics world behind PhysicsWorld. Owns the Bullet world and
// the records of every body, collider and joint, takes the components'
// registrations and changes, runs one physics step and answers ray casts.
// The step, in order:
//   1. Flush: colliders read again (ColliderObjects), body shapes rebuilt
//      (BulletBodies), rest rotations taken and the joint structure (chains,
//      Bullet constraints) rebuilt when it changed (JointStructure), bodies
//      into Bullet as their mode says, joint settings passed on;
//   2. bodies take in their transforms: teleports, kinematic targets, forces (PoseSync);
//   3. each chain is solved and its links are handed to Bullet as kinematic bodies;
//   4. Bullet steps once;
//   5. poses and velocities are written back to transforms and components;
//   6. the step's new contacts are delivered (ContactTracker).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/detail/BulletBodies.h"
#include "engine/physics/detail/BulletDynamicsWorld.h"
#include "engine/physics/detail/ColliderObjects.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/JointStructure.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/PoseSync.h"
#include "engine/physics/detail/SoftRowConstraintSolver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  void Step(double h);
  void EndOfFrame() {}
  void SceneUnloading();
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance);
  PhysicsStats stats() const;

  // --- from the components ---
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb, std::uint32_t what);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddJoint(ConfigurableJoint& joint);
  void RemoveJoint(ConfigurableJoint& joint);
  void JointChanged(ConfigurableJoint& joint, std::uint32_t what);

 private:
  void Flush();
  void MarkSubtreeColliders(Rigidbody& rb);
  bool JointNames(const Rigidbody& rb) const;
  std::uint32_t NextSerial() { return ++m_serial; }

  // Bullet, in construction order.
  std::unique_ptr<btDefaultCollisionConfiguration> m_config;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btDbvtBroadphase> m_broadphase;
  std::unique_ptr<SoftRowConstraintSolver> m_solver;
  std::unique_ptr<BulletDynamicsWorld> m_world;
  PairFilter m_filter;

  BodyList m_bodies;
  ColliderList m_colliders;
  JointList m_joints;
  // The parts of a step, over the records above.
  PoseSync m_poses;
  BulletBodies m_bulletBodies;
  ColliderObjects m_colliderObjects;
  JointStructure m_structure;
  ContactTracker m_contacts;
  std::uint32_t m_serial = 0;
  int m_steps = 0;
};

}  // namespace engine::physics_detail
