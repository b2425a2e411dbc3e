#pragma once
// Private: one chain of bodies joined by ConfigurableJoints, simulated by the
// ChainSolver and shown to Bullet as kinematic bodies.
//
// Solver link 0 is the root: a kinematic body (prescribed: it follows its
// transform), the world (prescribed, still), or a dynamic body without a
// joint of its own (a free-floating articulation: the root is simulated too).
// Links 1.. are the jointed bodies, each hanging from the one before. Every
// link's frame is its body's centre-of-mass frame, so the joint anchors are
// moved by the bodies' centre-of-mass offsets.
//
// Each step, before Bullet: settings and targets that changed are passed on;
// transforms moved by code are taken in (a move of the whole chain together
// with its root is a teleport of the chain; moves of single links are
// snapped onto their joints); the root's pose is prescribed; forces are
// added; the solver steps; and every link is handed to Bullet with its new
// pose and the solver's velocities, with which it pushes what it hits.
// After Bullet, poses and velocities go to the transforms and components.
#include <cstdint>
#include <vector>

#include "engine/physics/ChainSolver.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::physics_detail {

class PoseSync;

class ChainArticulation {
 public:
  // bodies[0] is the root (nullptr: the world); joints[i] joins bodies[i]
  // to bodies[i - 1] (joints[0] is unused).
  ChainArticulation(const PoseSync& poses, std::vector<BodyRecord*> bodies, std::vector<JointRecord*> joints,
                    bool freeRoot);

  // Builds the solver from the settings and the bodies' present states.
  void Build();
  void PreStep(double h);
  // Poses to the transforms, velocities to the components.
  void WriteBack();

  std::uint32_t key() const { return m_key; }
  int size() const { return static_cast<int>(m_bodies.size()); }
  int firstSimulated() const { return m_free ? 0 : 1; }
  BodyRecord* body(int i) const { return m_bodies[static_cast<std::size_t>(i)]; }
  const ChainSolver& solver() const { return m_solver; }

 private:
  ChainLinkSettings BodySettings(const BodyRecord& body) const;
  ChainJointSettings JointSettings(int i) const;
  void ApplySettings();
  void TakeInMoves(double h);
  bool TryRigidCarry(const Vector3d& rootPosition, const Quaterniond& rootRotation, double h);
  void ApplyForces();
  void HandToBullet();

  const PoseSync& m_poses;
  std::vector<BodyRecord*> m_bodies;
  std::vector<JointRecord*> m_joints;
  std::vector<ChainLinkState> m_states;  // scratch for SetWorldStates
  std::vector<std::uint8_t> m_moved;     // scratch
  ChainSolver m_solver;
  bool m_free = false;
  std::uint32_t m_key = 0;
  // This step's carry by a moving parent (a rigid motion about m_carryOrigin).
  bool m_carried = false;
  Vector3d m_carryVelocity{0.0};
  Vector3d m_carryOmega{0.0};
  Vector3d m_carryOrigin{0.0};
};

}  // namespace engine::physics_detail
