#pragma once
// Private: which joints the chain solver takes and which Bullet carries.
// The structure (StructurePlan) is planned again before the next step
// whenever a joint, a kinematic flag, an activation or the centre of mass of
// a chain's body changed: chains (ChainArticulation) are built from the
// bodies' present states, the other joints become Bullet constraints
// (JointConstraint). Rest rotations are taken first, and changed joint
// settings are passed on to Bullet's constraints after. Chains are built
// anew at every plan; a Bullet constraint is kept as long as its joint stays
// on Bullet between the same bodies, so a cut does not remake the joints of
// every piece lying on the road.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/PoseSync.h"
#include "engine/physics/detail/StructurePlan.h"

namespace engine::physics_detail {

class JointStructure {
 public:
  JointStructure(btDiscreteDynamicsWorld& world, const PoseSync& poses);
  ~JointStructure();
  JointStructure(const JointStructure&) = delete;
  JointStructure& operator=(const JointStructure&) = delete;

  void MarkDirty() { m_dirty = true; }
  void MarkRestPending() { m_restPending = true; }
  void MarkJointsChanged() { m_jointChanges = true; }

  // Before each step, in this order. Rebuild returns whether it rebuilt.
  void TakeRestRotations(JointList& joints);
  bool Rebuild(BodyList& bodies, JointList& joints);
  void ApplyJointChanges();
  // Chains and Bullet constraints go; bodies forget their chains.
  void Clear(BodyList& bodies, JointList& joints);
  // A body or joint is about to go: the chains and the constraints that hold
  // it go now, the rest at the next plan.
  void ForgetBody(BodyRecord& body, BodyList& bodies, JointList& joints);
  void ForgetJoint(JointRecord& joint, BodyList& bodies, JointList& joints);

  // Each chain solved and its links handed to Bullet.
  void StepChains(double h);

  const ChainList& chains() const { return m_chains; }
  int bulletJointCount() const { return static_cast<int>(m_bulletJoints.size()); }
  int builds() const { return m_builds; }

 private:
  void ResolveJoint(JointRecord& joint);
  void MakeChain(const ChainPlan& plan);
  void MakeBulletJoint(JointRecord& joint);
  void UpdateBulletJoints(JointList& joints);
  void DropConstraint(JointRecord& joint);
  void DropChains(BodyList& bodies, JointList& joints);

  btDiscreteDynamicsWorld& m_world;
  const PoseSync& m_poses;
  ChainList m_chains;
  std::vector<JointRecord*> m_bulletJoints;
  std::vector<JointRecord*> m_list;  // scratch of Rebuild
  StructurePlan m_plan;              // kept, so its lists are sized once
  bool m_dirty = true;
  bool m_chainsDropped = false;      // bodies and joints already forget their chains
  bool m_restPending = false;
  bool m_jointChanges = false;
  int m_builds = 0;
};

}  // namespace engine::physics_detail
