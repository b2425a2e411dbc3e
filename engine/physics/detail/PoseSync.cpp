#include "engine/physics/detail/PoseSync.h"

#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ChainArticulation.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// Fix-up passes for bodies nested under other bodies (see WriteBack).
constexpr int kMaxNestingPasses = 8;

Vector3d ClampedSpin(const Vector3d& omega, double maxOmega) {
  const double speed = glm::length(omega);
  return speed > maxOmega ? omega * (maxOmega / speed) : omega;
}

}  // namespace

// Only a parent's move can go unseen, so a transform at the root is read as it is.
std::uint64_t PoseSync::CurrentVersion(const Transform& t) {
  if (t.parent()) (void)t.position();
  return t.worldVersion();
}

void PoseSync::ReadPose(const BodyRecord& b, Vector3d& position, Quaterniond& rotation) const {
  const Transform& t = b.rb->transform();
  rotation = ToDouble(t.rotation());
  position = Vector3d(t.position()) + rotation * b.com;
}

void PoseSync::WritePose(BodyRecord& b, const Vector3d& position, const Quaterniond& rotation) const {
  Transform& t = b.rb->transform();
  b.stepPosition = position;
  b.stepRotation = rotation;
  t.SetPositionAndRotation(ToFloat(position - rotation * b.com), ToFloat(rotation));
  b.writtenVersion = CurrentVersion(t);
}

void PoseSync::PlaceTriggers(BodyRecord& body) const {
  if (body.triggers.empty()) return;
  const btTransform& frame = body.body->getWorldTransform();
  for (ColliderRecord* c : body.triggers) {
    if (!c->object) continue;
    c->object->setWorldTransform(frame * MakeTransform(c->relPosition - body.com, c->relRotation));
  }
}

void PoseSync::TakeIn(double h) const {
  for (auto& record : m_bodies) {
    BodyRecord& b = *record;
    b.velocityBefore = Vector3d(b.rb->velocity());
    if (b.mode == BodyMode::Dynamic) {
      TakeInDynamic(b, h);
    } else if (b.mode == BodyMode::Kinematic) {
      TakeInKinematic(b, h);
    }
  }
}

// A transform moved by code teleports the body. Bullet damps the velocity
// first and then adds forces and gravity, v <- v / (1 + drag dt) + (F/m + g) dt,
// so every force mode goes in as the force that makes its velocity change
// over the step, m dv / dt (torques: I dw / dt), exactly as the chain solver does.
void PoseSync::TakeInDynamic(BodyRecord& b, double h) const {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.body;
  if (rb.transform().worldVersion() != b.writtenVersion) {
    Vector3d position;
    Quaterniond rotation;
    ReadPose(b, position, rotation);
    const btTransform pose = MakeTransform(position, rotation);
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    r.updateInertiaTensor();
    b.writtenVersion = CurrentVersion(rb.transform());
    PlaceTriggers(b);
    r.activate(true);  // a moved body is looked at again
  }
  // A velocity, force or torque given by code wakes a sleeping body; zero ones leave it asleep.
  const bool asleep = !r.isActive();
  if (rb.m_velocitySet) {
    r.setLinearVelocity(ToBt(Vector3d(rb.m_velocity)));
    if (asleep && rb.m_velocity != Vector3(0.0f)) r.activate(true);
  }
  if (rb.m_angularVelocitySet) {
    r.setAngularVelocity(ToBt(Vector3d(rb.m_angularVelocity)));
    if (asleep && rb.m_angularVelocity != Vector3(0.0f)) r.activate(true);
  }
  rb.m_velocitySet = rb.m_angularVelocitySet = false;
  if (rb.m_forces.any) {
    const Rigidbody::PendingForces& f = rb.m_forces;
    const Vector3d perStep = Vector3d(f.impulse) + b.mass * Vector3d(f.velocityChange);
    const Vector3d force = Vector3d(f.force) + b.mass * Vector3d(f.acceleration) + perStep / h;
    r.applyCentralForce(ToBt(force));
    if (asleep && force != Vector3d(0.0)) r.activate(true);
    rb.m_forces = {};
  }
  if (rb.m_torques.any) {
    const Rigidbody::PendingForces& f = rb.m_torques;
    const btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
    const Vector3d spin = Vector3d(f.acceleration) + Vector3d(f.velocityChange) / h;  // per unit time
    const btVector3 torque = ToBt(Vector3d(f.force) + Vector3d(f.impulse) / h) + inertia * ToBt(spin);
    r.applyTorque(torque);
    if (asleep && !torque.fuzzyZero()) r.activate(true);
    rb.m_torques = {};
  }
  if (r.isActive()) r.setAngularVelocity(ToBt(ClampedSpin(FromBt(r.getAngularVelocity()), rb.maxAngularVelocity())));
}

// The transform's pose is the target of this step; the velocity is the
// motion from the previous pose (interpolation transform) to it over h.
void PoseSync::TakeInKinematic(BodyRecord& b, double h) const {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.body;
  const btTransform previous = r.getWorldTransform();
  if (rb.transform().worldVersion() != b.writtenVersion) {
    ReadPose(b, b.stepPosition, b.stepRotation);
    r.setWorldTransform(MakeTransform(b.stepPosition, b.stepRotation));
    b.writtenVersion = CurrentVersion(rb.transform());
  }
  r.setInterpolationWorldTransform(previous);
  r.saveKinematicState(h);
  rb.m_forces = {};
  rb.m_torques = {};
  rb.m_velocitySet = rb.m_angularVelocitySet = false;
  PlaceTriggers(b);
}

// Dynamic bodies and chain links to their transforms. A body nested under
// another body is moved again when its parent is written after it, so the
// versions are checked and such bodies written once more.
void PoseSync::WriteBack(const ChainList& chains) const {
  for (auto& record : m_bodies) {
    BodyRecord& b = *record;
    Rigidbody& rb = *b.rb;
    btRigidBody& r = *b.body;
    b.wroteStep = false;
    if (b.mode == BodyMode::Kinematic) {
      rb.m_velocity = ToFloat(FromBt(r.getLinearVelocity()));
      rb.m_angularVelocity = ToFloat(FromBt(r.getAngularVelocity()));
    } else if (b.mode == BodyMode::Dynamic) {
      // Asleep, Bullet left the pose as it was written last.
      if (!r.isActive() && b.inWorld && rb.transform().worldVersion() == b.writtenVersion) {
        rb.m_velocity = rb.m_angularVelocity = Vector3(0.0f);
        continue;
      }
      const Vector3d w = ClampedSpin(FromBt(r.getAngularVelocity()), rb.maxAngularVelocity());
      r.setAngularVelocity(ToBt(w));
      const btTransform& pose = r.getWorldTransform();
      WritePose(b, FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      rb.m_velocity = ToFloat(FromBt(r.getLinearVelocity()));
      rb.m_angularVelocity = ToFloat(w);
      PlaceTriggers(b);
      b.wroteStep = true;
    }
  }
  for (auto& chain : chains) chain->WriteBack();
  for (int pass = 0; pass < kMaxNestingPasses; ++pass) {
    bool again = false;
    for (auto& record : m_bodies) {
      BodyRecord& b = *record;
      if (b.mode == BodyMode::Kinematic || b.rb->transform().worldVersion() == b.writtenVersion) continue;
      WritePose(b, b.stepPosition, b.stepRotation);
      b.wroteStep = true;
      again = true;
    }
    if (!again) break;
  }
  for (auto& record : m_bodies) {
    BodyRecord& b = *record;
    if (b.mode == BodyMode::Kinematic || (b.mode == BodyMode::Dynamic && !b.wroteStep)) continue;
    for (auto* list : {&b.solids, &b.triggers}) {
      for (ColliderRecord* c : *list) c->seenVersion = CurrentVersion(c->collider->transform());
    }
  }
}

}  // namespace engine::physics_detail
