#pragma once
// Private: the physics world behind PhysicsWorld. Owns the Bullet world, the
// records of every body, collider and joint, the chains on the articulated
// solver and the contact bookkeeping, and runs one physics step:
//   1. Flush: colliders read again, body shapes rebuilt, the joint structure
//      (chains, Bullet constraints) rebuilt when it changed, rest rotations taken;
//   2. static colliders moved by code follow their transforms;
//   3. bodies take in their transforms: teleports, kinematic targets, forces;
//   4. each chain is solved and its links are handed to Bullet as kinematic bodies;
//   5. Bullet steps once;
//   6. poses and velocities are written back to transforms and components;
//   7. the step's new contacts are delivered.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/detail/BulletDynamicsWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/SoftRowConstraintSolver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

class ChainArticulation;
struct ChainPlan;

class World {
 public:
  static constexpr double kGravityY = -9.81;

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

  // --- for the helpers ---
  btDiscreteDynamicsWorld& bullet() { return *m_world; }
  void RemoveFromBullet(BodyRecord& body);
  // A body's centre-of-mass pose from its transform, and back.
  void ReadPose(const BodyRecord& body, Vector3d& position, Quaterniond& rotation) const;
  void WritePose(BodyRecord& body, const Vector3d& position, const Quaterniond& rotation);
  // Trigger colliders that ride on a body follow its step pose.
  void PlaceTriggers(BodyRecord& body);

 private:
  // Step parts, in order.
  void Flush();
  void SyncStatics();
  void SyncBodiesIn(double h);
  void StepChains(double h);
  void WriteBack();

  // Flush parts.
  void RefreshColliders();
  void RefreshCollider(ColliderRecord& record);
  void Attach(ColliderRecord& record, BodyRecord* body);
  void RebuildBodyShape(BodyRecord& body);
  void ApplyBodyMode(BodyRecord& body);
  void AddToBullet(BodyRecord& body);
  void RebuildStructure();
  void ResolveJoint(JointRecord& joint);
  void MakeChain(const ChainPlan& plan);
  void MakeBulletJoint(JointRecord& joint);
  void ClearStructure();
  void TakeRestRotations();
  void ApplyJointChanges();

  // Helpers.
  void MarkSubtreeColliders(Rigidbody& rb);
  void PlaceStatic(ColliderRecord& record);
  void AddColliderObject(ColliderRecord& record);
  void RemoveColliderObject(ColliderRecord& record);
  void TakeInDynamic(BodyRecord& body, double h);
  void TakeInKinematic(BodyRecord& body, double h);
  void DetachChainsAndConstraints();
  std::uint32_t NextSerial() { return ++m_serial; }

  // Bullet, in construction order.
  std::unique_ptr<btDefaultCollisionConfiguration> m_config;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btDbvtBroadphase> m_broadphase;
  std::unique_ptr<SoftRowConstraintSolver> m_solver;
  std::unique_ptr<BulletDynamicsWorld> m_world;
  PairFilter m_filter;

  std::vector<std::unique_ptr<BodyRecord>> m_bodies;
  std::vector<std::unique_ptr<ColliderRecord>> m_colliders;
  std::vector<std::unique_ptr<JointRecord>> m_joints;
  std::vector<std::unique_ptr<ChainArticulation>> m_chains;
  std::vector<JointRecord*> m_bulletJoints;
  ContactTracker m_contacts;
  bool m_structureDirty = true;
  bool m_restPending = false;
  bool m_jointChanges = false;
  std::uint32_t m_serial = 0;
  int m_steps = 0;
  int m_structureBuilds = 0;
  int m_staticColliders = 0;
};

}  // namespace engine::physics_detail
