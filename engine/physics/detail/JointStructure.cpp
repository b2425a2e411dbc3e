/*
 * Sorts joints into three paths (inert, chain solver, Bullet) and keeps the chains, constraints
 * and back pointers that follow from that choice. Rebuild does the main work: it clears per-body
 * planning data, resolves each joint, has PlanStructure group them, then makes the chains and
 * updates the Bullet constraints. Records hold raw pointers into m_chains, so chains are dropped
 * only together with those pointers. A step calls TakeRestRotations, Rebuild and ApplyJointChanges
 * in that order, since each may leave work for the next.
 */
#include "engine/physics/detail/JointStructure.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/ChainArticulation.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/detail/JointConstraint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

JointStructure::JointStructure(btDiscreteDynamicsWorld& world, const PoseSync& poses)
    : m_world(world), m_poses(poses) {}

// Destroying the list of owned chains needs ChainArticulation as a complete type, which it is
// here.
JointStructure::~JointStructure() = default;

void JointStructure::TakeRestRotations(JointList& joints) {
  if (!m_restPending) return;
  for (auto& j : joints) {
    ConfigurableJoint& joint = *j->joint;
    if (!joint.m_restPending) continue;
    const Quaternion own = joint.transform().rotation();
    const Rigidbody* other = joint.connectedBody();
    const Quaternion base = other ? other->transform().rotation() : IdentityRotation();
    // The body's rotation seen from the connected body: with the connected body turned 30 degrees
    // and this one 50 about the same axis, 20 is stored. Without a connected body the base is the
    // identity, so the world rotation itself is kept.
    joint.m_restRelative = glm::normalize(glm::inverse(base) * own);
    joint.m_restPending = false;
    // Lets ApplyJointChanges hand the new rest rotation to a constraint that already exists.
    j->changes |= change::kRest;
    m_jointChanges = true;
  }
  m_restPending = false;
}

void JointStructure::DropConstraint(JointRecord& j) {
  if (!j.constraint) return;
  j.constraint->RemoveFrom(m_world);
  j.constraint.reset();
  j.constraintBody = j.constraintConnected = nullptr;
}

void JointStructure::DropChains(BodyList& bodies, JointList& joints) {
  // Set before the early return, so a plan follows even when the chains are already gone.
  m_dirty = true;
  // Several removals in a row walk the records only once; Rebuild resets the flag, because chains
  // may then be pointed at again.
  if (m_chains.empty() && m_chainsDropped) return;
  m_chains.clear();
  for (auto& b : bodies) {
    b->chain = nullptr;
    b->chainIndex = -1;
  }
  for (auto& j : joints) {
    j->chain = nullptr;
    j->chainIndex = -1;
  }
  m_chainsDropped = true;
}

void JointStructure::Clear(BodyList& bodies, JointList& joints) {
  for (auto& j : joints) DropConstraint(*j);
  m_bulletJoints.clear();
  DropChains(bodies, joints);
}

// Only what could point at the body goes: its chain (all chains, rebuilt at
// the next plan) and the Bullet constraints it takes part in.
void JointStructure::ForgetBody(BodyRecord& body, BodyList& bodies, JointList& joints) {
  for (JointRecord* j : m_bulletJoints) {
    if (j->constraintBody == &body || j->constraintConnected == &body) DropConstraint(*j);
  }
  // DropConstraint leaves the list alone, so the loop above can iterate it; entries that lost
  // their constraint are taken out here.
  std::erase_if(m_bulletJoints, [](const JointRecord* j) { return !j->constraint; });
  DropChains(bodies, joints);
}

void JointStructure::ForgetJoint(JointRecord& joint, BodyList& bodies, JointList& joints) {
  DropConstraint(joint);
  std::erase(m_bulletJoints, &joint);
  DropChains(bodies, joints);
}

bool JointStructure::Rebuild(BodyList& bodies, JointList& joints) {
  if (!m_dirty) return false;
  DropChains(bodies, joints);
  ++m_builds;
  // ResolveJoint appends to the joined lists and chains claim a key only where it is 0, so both
  // start empty.
  for (auto& b : bodies) {
    b->chainKey = 0;
    b->joined.clear();
    b->jointRefs = false;
  }
  m_list.clear();
  m_list.reserve(joints.size());
  for (auto& j : joints) {
    ResolveJoint(*j);
    if (j->body) j->body->jointRefs = true;
    if (j->connected) j->connected->jointRefs = true;
    m_list.push_back(j.get());
  }
  PlanStructure(m_list, m_plan);
  // Default modes come first; MakeChain then overrides them for the links it simulates.
  for (auto& b : bodies) b->mode = b->rb->isKinematic() ? BodyMode::Kinematic : BodyMode::Dynamic;
  for (const ChainPlan& c : m_plan.chains) MakeChain(c);
  for (auto& chain : m_chains) chain->Build();
  // The links of a free piece on Bullet never meet each other either.
  for (std::size_t k = 0, start = 0; k < m_plan.freeChainEnds.size(); start = m_plan.freeChainEnds[k++]) {
    // The key is the serial of the piece's first body. With ends {2, 5}, bodies 0 and 1 share body
    // 0's serial, and bodies 2 to 4 share body 2's.
    const std::uint32_t key = m_plan.freeBodies[start]->serial;
    for (std::size_t i = start; i < m_plan.freeChainEnds[k]; ++i) m_plan.freeBodies[i]->chainKey = key;
  }
  UpdateBulletJoints(joints);
  m_dirty = false;
  m_chainsDropped = false;
  return true;
}

// A joint that stays on Bullet between the same bodies keeps its constraint
// (settings passed on again); a cut no longer makes every piece's joints anew.
void JointStructure::UpdateBulletJoints(JointList& joints) {
  for (auto& j : joints) {
    const bool kept = j->path == JointRecord::Path::Bullet && j->constraintBody == j->body &&
                      j->constraintConnected == j->connected && !(j->changes & change::kMotion);
    // Also covers joints that turned inert or moved to a chain; without a constraint this does
    // nothing.
    if (!kept) DropConstraint(*j);
  }
  m_bulletJoints.clear();
  for (JointRecord* j : m_plan.bulletJoints) {
    if (j->constraint) {
      j->constraint->Apply(*j);
      j->changes = 0;
    } else {
      MakeBulletJoint(*j);
    }
    m_bulletJoints.push_back(j);
  }
}

// The joint's two bodies, whether it holds anything, and whether it is a
// candidate for the chain solver (translation locked, rotation free).
void JointStructure::ResolveJoint(JointRecord& j) {
  const ConfigurableJoint& joint = *j.joint;
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  Rigidbody* other = joint.connectedBody();
  j.body = own ? own->m_record : nullptr;
  j.connected = other ? other->m_record : nullptr;
  // A connected body that was set and has since been destroyed leaves the
  // joint holding nothing (not joined to the world at its anchor).
  const bool gone = !other && joint.m_connectedBody.id();
  // The order matters: a missing Rigidbody leaves j.body null, which ends the test before own is
  // dereferenced. A joint from a body to itself is inert too.
  const bool inert = !j.body || own->isKinematic() || gone || (other && !j.connected) || j.connected == j.body;
  bool ballJoint = true;
  for (int axis = 0; axis < 6; ++axis) {
    const ConfigurableJointMotion want = axis < 3 ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Free;
    // Axes 0 to 2 are translation and 3 to 5 rotation; a single limited rotation axis is enough to
    // send the joint to Bullet.
    ballJoint = ballJoint && joint.m_motion[axis] == want;
  }
  j.path = inert ? JointRecord::Path::Inert : ballJoint ? JointRecord::Path::Chain : JointRecord::Path::Bullet;
  if (!inert && j.connected && !joint.enableCollision()) {
    // Entered on both sides, so either body's list shows the pair; two joints between the same
    // bodies enter it twice.
    j.body->joined.push_back(j.connected);
    j.connected->joined.push_back(j.body);
  }
}

void JointStructure::MakeChain(const ChainPlan& plan) {
  auto chain = std::make_unique<ChainArticulation>(m_poses, plan.bodies, plan.joints, plan.freeRoot);
  for (int i = chain->firstSimulated(); i < chain->size(); ++i) {
    BodyRecord& b = *chain->body(i);
    b.mode = BodyMode::ChainLink;
    b.chain = chain.get();
    b.chainIndex = i;
    b.chainKey = chain->key();
  }
  // Counting starts at 1, so no joint is given chain index 0.
  for (std::size_t i = 1; i < plan.joints.size(); ++i) {
    plan.joints[i]->chain = chain.get();
    plan.joints[i]->chainIndex = static_cast<int>(i);
  }
  // A kinematic root never pairs with its (first) chain's links either.
  if (BodyRecord* root = chain->body(0); root && !plan.freeRoot && root->chainKey == 0) root->chainKey = chain->key();
  // Moving the owner does not move the chain, so the pointers stored above stay valid.
  m_chains.push_back(std::move(chain));
}

void JointStructure::MakeBulletJoint(JointRecord& j) {
  btRigidBody& other = j.connected ? *j.connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<JointConstraint>(j, *j.body->body, other);
  j.constraint->AddTo(m_world);
  j.constraintBody = j.body;
  j.constraintConnected = j.connected;
  // The constraint was just made from the joint's present settings, so nothing is left to pass on.
  j.changes = 0;
}

void JointStructure::ApplyJointChanges() {
  if (!m_jointChanges) return;
  for (JointRecord* j : m_bulletJoints) {
    if (j->changes == 0) continue;
    j->constraint->Apply(*j);
    j->changes = 0;
  }
  m_jointChanges = false;
}

void JointStructure::StepChains(double h) {
  for (auto& chain : m_chains) chain->PreStep(h);
}

}  // namespace engine::physics_detail
