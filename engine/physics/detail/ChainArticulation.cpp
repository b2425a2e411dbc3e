#include "engine/physics/detail/ChainArticulation.h"

#include <cmath>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PoseSync.h"

namespace engine::physics_detail {
namespace {

// How far (m, rad) a link may sit from where a rigid move of the whole chain
// would put it and still count as carried along (float transforms far from
// the origin are good to about 1e-3).
constexpr double kCarryPositionTolerance = 2e-3;
constexpr double kCarryAngleTolerance = 2e-3;
// A carry faster than this over one step is a jump (a teleport), not motion.
constexpr double kMaxCarrySpeed = 100.0;  // m/s
constexpr double kMaxCarrySpin = 30.0;    // rad/s

ChainForceMode ModeOf(int i) {
  constexpr ChainForceMode kModes[] = {ChainForceMode::Force, ChainForceMode::Acceleration, ChainForceMode::Impulse,
                                       ChainForceMode::VelocityChange};
  return kModes[i];
}

double AngleBetween(const Quaterniond& a, const Quaterniond& b) {
  return glm::length(QuatLog(glm::conjugate(a) * b));
}

}  // namespace

ChainArticulation::ChainArticulation(const PoseSync& poses, std::vector<BodyRecord*> bodies,
                                     std::vector<JointRecord*> joints, bool freeRoot)
    : m_poses(poses), m_bodies(std::move(bodies)), m_joints(std::move(joints)), m_free(freeRoot) {
  ENGINE_ASSERT(m_bodies.size() >= 2 && m_joints.size() == m_bodies.size(), "a chain needs a root and a link");
  m_key = m_bodies[static_cast<std::size_t>(firstSimulated())]->serial;
}

ChainLinkSettings ChainArticulation::BodySettings(const BodyRecord& body) const {
  const Rigidbody& rb = *body.rb;
  ChainLinkSettings s;
  s.mass = body.mass;
  s.inertia = body.inertia;
  s.drag = rb.drag();
  s.angularDrag = rb.angularDrag();
  s.useGravity = rb.useGravity();
  s.maxAngularVelocity = rb.maxAngularVelocity();
  return s;
}

ChainJointSettings ChainArticulation::JointSettings(int i) const {
  const ConfigurableJoint& joint = *m_joints[static_cast<std::size_t>(i)]->joint;
  const BodyRecord* parent = m_bodies[static_cast<std::size_t>(i) - 1];
  ChainJointSettings s;
  s.anchor = Vector3d(joint.anchor()) - m_bodies[static_cast<std::size_t>(i)]->com;
  s.connectedAnchor = Vector3d(joint.connectedAnchor()) - (parent ? parent->com : Vector3d(0.0));
  s.restRelative = ToDouble(joint.restRelativeRotation());
  const JointDrive yz = joint.angularYZDrive();
  s.spring = yz.positionSpring;
  s.damper = yz.positionDamper;
  s.maxForce = yz.maximumForce;
  const JointDrive x = joint.angularXDrive();
  s.ownXDrive = !(x == yz);
  s.xDrive = {x.positionSpring, x.positionDamper, x.maximumForce};
  return s;
}

void ChainArticulation::Build() {
  m_solver = ChainSolver();
  const int n = size();
  m_solver.ReserveLinks(n);
  const ChainLinkSettings rootSettings = m_bodies[0] ? BodySettings(*m_bodies[0]) : ChainLinkSettings{};
  // The calls stay out of the asserts, which must never carry work.
  [[maybe_unused]] const int root = m_solver.AddLink(rootSettings, ChainJointSettings{});
  ENGINE_ASSERT(root == 0, "chain root settings");
  for (int i = 1; i < n; ++i) {
    const BodyRecord& body = *m_bodies[static_cast<std::size_t>(i)];
    [[maybe_unused]] const int link = m_solver.AddLink(BodySettings(body), JointSettings(i));
    ENGINE_ASSERT(link == i, "chain link settings");
  }
  m_solver.SetCount(n);
  m_solver.SetRootPrescribed(!m_free);
  m_states.assign(static_cast<std::size_t>(n), ChainLinkState{});
  m_moved.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    BodyRecord* b = m_bodies[static_cast<std::size_t>(i)];
    ChainLinkState& s = m_states[static_cast<std::size_t>(i)];
    if (!b) continue;  // the world: still, at the origin
    if (i == 0 && !m_free && b->inWorld) {
      // A kinematic root starts where the last step left it, so a move of
      // its transform since then still counts as motion, not as a jump.
      s.position = b->stepPosition;
      s.rotation = b->stepRotation;
    } else {
      m_poses.ReadPose(*b, s.position, s.rotation);
    }
    s.velocity = Vector3d(b->rb->velocity());
    s.angularVelocity = Vector3d(b->rb->angularVelocity());
    if (i >= firstSimulated()) b->writtenVersion = b->rb->transform().worldVersion();
  }
  m_solver.SetWorldStates(m_states);
  for (int i = 1; i < n; ++i) {
    JointRecord& j = *m_joints[static_cast<std::size_t>(i)];
    m_solver.SetTargetRotation(i, ToDouble(j.joint->targetRotation()));
    j.changes = 0;
  }
  for (int i = firstSimulated(); i < n; ++i) m_bodies[static_cast<std::size_t>(i)]->changes &= ~change::kBodySettings;
}

void ChainArticulation::PreStep(double h) {
  ApplySettings();
  TakeInMoves(h);
  if (!m_free && m_bodies[0]) m_solver.SetRootPose(m_bodies[0]->stepPosition, m_bodies[0]->stepRotation);
  ApplyForces();
  m_solver.Step(h);
  HandToBullet();
}

// Only what changed since the last step; targets are the usual case.
void ChainArticulation::ApplySettings() {
  const int n = size();
  for (int i = firstSimulated(); i < n; ++i) {
    BodyRecord& b = *m_bodies[static_cast<std::size_t>(i)];
    if (b.changes & change::kBodySettings) {
      m_solver.SetLinkSettings(i, BodySettings(b));
      b.changes &= ~change::kBodySettings;
    }
    if (i == 0) continue;
    JointRecord& j = *m_joints[static_cast<std::size_t>(i)];
    if (j.changes == 0) continue;
    if (j.changes & (change::kAnchors | change::kDrive | change::kRest)) m_solver.SetJointSettings(i, JointSettings(i));
    if (j.changes & change::kTarget) m_solver.SetTargetRotation(i, ToDouble(j.joint->targetRotation()));
    j.changes = 0;
  }
}

// Links whose transforms were moved by code since the engine last wrote them.
void ChainArticulation::TakeInMoves(double h) {
  m_carried = false;
  const int n = size();
  const int first = firstSimulated();
  bool any = false;
  bool all = true;
  for (int i = first; i < n; ++i) {
    const BodyRecord& b = *m_bodies[static_cast<std::size_t>(i)];
    const bool moved = b.rb->transform().worldVersion() != b.writtenVersion;
    m_moved[static_cast<std::size_t>(i)] = moved;
    any = any || moved;
    all = all && moved;
  }
  if (!any) return;
  if (all) {
    Vector3d rootPosition;
    Quaterniond rootRotation;
    if (m_free) {
      m_poses.ReadPose(*m_bodies[0], rootPosition, rootRotation);
      if (TryRigidCarry(rootPosition, rootRotation, h)) return;
    } else if (m_bodies[0] && TryRigidCarry(m_bodies[0]->stepPosition, m_bodies[0]->stepRotation, h)) {
      if (m_carried) return;  // the root moves with the carry, as Bullet saw it
      // A jump: Bullet must not see it as the root's speed either.
      btRigidBody& root = *m_bodies[0]->body;
      root.setInterpolationWorldTransform(root.getWorldTransform());
      root.setLinearVelocity(btVector3(0, 0, 0));
      root.setAngularVelocity(btVector3(0, 0, 0));
      root.setInterpolationLinearVelocity(btVector3(0, 0, 0));
      root.setInterpolationAngularVelocity(btVector3(0, 0, 0));
      return;
    }
  }
  // Single links moved: take their poses and let the joints snap them back.
  for (int i = 0; i < n; ++i) {
    ChainLinkState& s = m_states[static_cast<std::size_t>(i)];
    s = m_solver.State(i);
    if (i >= first && m_moved[static_cast<std::size_t>(i)]) {
      m_poses.ReadPose(*m_bodies[static_cast<std::size_t>(i)], s.position, s.rotation);
    }
  }
  m_solver.SetWorldStates(m_states);
}

// The whole chain moved rigidly with its root (its parent object was
// moved): a teleport of the chain, which keeps every joint's state. Unless
// it was a jump, Bullet is shown the carry's speed on top of the solver's
// (HandToBullet), so a carried chain pushes what it runs into.
bool ChainArticulation::TryRigidCarry(const Vector3d& rootPosition, const Quaterniond& rootRotation, double h) {
  const ChainLinkState& root = m_solver.State(0);
  const Quaterniond turn = glm::normalize(rootRotation * glm::conjugate(root.rotation));
  const int n = size();
  for (int i = 1; i < n; ++i) {
    const ChainLinkState& s = m_solver.State(i);
    Vector3d position;
    Quaterniond rotation;
    m_poses.ReadPose(*m_bodies[static_cast<std::size_t>(i)], position, rotation);
    const Vector3d expected = rootPosition + turn * (s.position - root.position);
    if (glm::length(position - expected) > kCarryPositionTolerance) return false;
    if (AngleBetween(rotation, turn * s.rotation) > kCarryAngleTolerance) return false;
  }
  m_carryVelocity = (rootPosition - root.position) / h;
  m_carryOmega = QuatLog(turn) / h;
  m_carryOrigin = rootPosition;
  m_carried = glm::length(m_carryVelocity) <= kMaxCarrySpeed && glm::length(m_carryOmega) <= kMaxCarrySpin;
  m_solver.TeleportRoot(rootPosition, rootRotation);
  return true;
}

void ChainArticulation::ApplyForces() {
  const int n = size();
  for (int i = firstSimulated(); i < n; ++i) {
    Rigidbody& rb = *m_bodies[static_cast<std::size_t>(i)]->rb;
    const Rigidbody::PendingForces* lists[] = {&rb.m_forces, &rb.m_torques};
    for (int k = 0; k < 2; ++k) {
      const Rigidbody::PendingForces& f = *lists[k];
      if (!f.any) continue;
      const Vector3 values[] = {f.force, f.acceleration, f.impulse, f.velocityChange};
      for (int m = 0; m < 4; ++m) {
        if (values[m] == Vector3(0.0f)) continue;
        if (k == 0) {
          m_solver.AddForce(i, Vector3d(values[m]), ModeOf(m));
        } else {
          m_solver.AddTorque(i, Vector3d(values[m]), ModeOf(m));
        }
      }
    }
    rb.m_forces = {};
    rb.m_torques = {};
    if (rb.m_velocitySet) {
      m_solver.AddForce(i, Vector3d(rb.m_velocity) - m_solver.State(i).velocity, ChainForceMode::VelocityChange);
      rb.m_velocitySet = false;
    }
    if (rb.m_angularVelocitySet) {
      m_solver.AddTorque(i, Vector3d(rb.m_angularVelocity) - m_solver.State(i).angularVelocity,
                         ChainForceMode::VelocityChange);
      rb.m_angularVelocitySet = false;
    }
  }
}

// Bullet takes each link as a kinematic body at its new pose moving with the
// solver's velocities, plus the carry's (BulletDynamicsWorld leaves them as given).
void ChainArticulation::HandToBullet() {
  const int n = size();
  for (int i = firstSimulated(); i < n; ++i) {
    BodyRecord& b = *m_bodies[static_cast<std::size_t>(i)];
    const ChainLinkState& s = m_solver.State(i);
    b.stepPosition = s.position;
    b.stepRotation = s.rotation;
    btRigidBody& rigid = *b.body;
    const btTransform pose = MakeTransform(s.position, s.rotation);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    Vector3d velocity = s.velocity;
    Vector3d omega = s.angularVelocity;
    if (m_carried) {
      velocity += m_carryVelocity + glm::cross(m_carryOmega, s.position - m_carryOrigin);
      omega += m_carryOmega;
    }
    const btVector3 v = ToBt(velocity);
    const btVector3 w = ToBt(omega);
    rigid.setLinearVelocity(v);
    rigid.setAngularVelocity(w);
    rigid.setInterpolationLinearVelocity(v);
    rigid.setInterpolationAngularVelocity(w);
    if (!b.triggers.empty()) m_poses.PlaceTriggers(b);
  }
}

void ChainArticulation::WriteBack() {
  const int n = size();
  for (int i = firstSimulated(); i < n; ++i) {
    BodyRecord& b = *m_bodies[static_cast<std::size_t>(i)];
    const ChainLinkState& s = m_solver.State(i);
    m_poses.WritePose(b, s.position, s.rotation);
    b.rb->m_velocity = ToFloat(s.velocity);
    b.rb->m_angularVelocity = ToFloat(s.angularVelocity);
  }
}

}  // namespace engine::physics_detail
