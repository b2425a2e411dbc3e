/*
 * Splits one joint between two Bullet constraints and fills both from the component. The
 * constructor creates them and decides once whether the limit constraint is needed; Apply turns
 * anchors, limits, drives and target into Bullet's frames and units, and can be repeated when
 * settings change. AddTo and RemoveFrom follow the stored decision, so what was added is what gets
 * removed. The world receives plain pointers to constraints owned here, so RemoveFrom must come
 * before destruction.
 */
#include "engine/physics/detail/JointConstraint.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/ConfigurableJoint.h"

namespace engine::physics_detail {
namespace {

using Motion = ConfigurableJointMotion;

// The sign of Bullet's angle about x for a positive rotation about x (its
// Euler helpers report some angles negated): limits are flipped to match.
double AngleSign() {
  // Measured once, with a turn of 0.1 rad about x and the same XYZ order as the constraint.
  static const double sign = [] {
    btVector3 xyz;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(btQuaternion(btVector3(1, 0, 0), 0.1)), xyz);
    return xyz.x() < 0 ? -1.0 : 1.0;
  }();
  return sign;
}

// Bullet: lower > upper is free, equal is locked.
void SetAxis(btGeneric6DofSpring2Constraint& c, int axis, Motion motion, double lo, double hi) {
  switch (motion) {
    case Motion::Locked: c.setLimit(axis, 0, 0); break;
    case Motion::Limited: c.setLimit(axis, lo, hi); break;
    case Motion::Free: c.setLimit(axis, 1, -1); break;
  }
}


// A component about a locked axis is not driven.
DriveAxis Axis(const JointDrive& drive, Motion motion) {
  if (motion == Motion::Locked) return {};
  return {drive.positionSpring, drive.positionDamper, drive.maximumForce};
}

}  // namespace

JointConstraint::JointConstraint(const JointRecord& joint, btRigidBody& body, btRigidBody& connected) {
  m_limits = std::make_unique<btGeneric6DofSpring2Constraint>(connected, body, btTransform::getIdentity(),
                                                               btTransform::getIdentity(), RO_XYZ);
  m_rows = std::make_unique<JointRows>(connected, body);
  // Whether Bullet's constraint has rows to solve (motions change only with
  // a new structure, so this holds for the joint's life).
  const ConfigurableJoint& j = *joint.joint;
  const Motion linear[] = {j.xMotion(), j.yMotion(), j.zMotion()};
  const Motion angular[] = {j.angularXMotion(), j.angularYMotion(), j.angularZMotion()};
  const bool held = linear[0] == Motion::Locked && linear[1] == Motion::Locked && linear[2] == Motion::Locked;
  for (int axis = 0; axis < 3; ++axis) {
    // With a held anchor JointRows takes the linear axes, so only the angular motions count: three
    // locked linear and three free angular axes leave Bullet's constraint without rows.
    m_needsLimits = m_needsLimits || (!held && linear[axis] != Motion::Free) || angular[axis] != Motion::Free;
  }
  Apply(joint);
}

void JointConstraint::AddTo(btDynamicsWorld& world) {
  if (m_needsLimits) world.addConstraint(m_limits.get());
  world.addConstraint(m_rows.get());
}

void JointConstraint::RemoveFrom(btDynamicsWorld& world) {
  world.removeConstraint(m_rows.get());
  if (m_needsLimits) world.removeConstraint(m_limits.get());
}

void JointConstraint::Apply(const JointRecord& record) {
  const ConfigurableJoint& j = *record.joint;
  // The bodies' frames have their origin at the centre of mass, so anchors are shifted by it; the
  // world has no such offset.
  const Vector3d comA = record.connected ? record.connected->com : Vector3d(0.0);
  const Vector3d comB = record.body->com;
  const Quaterniond rest = ToDouble(j.restRelativeRotation());
  const Vector3d anchorA = Vector3d(j.connectedAnchor()) - comA;
  const Vector3d anchorB = Vector3d(j.anchor()) - comB;
  const bool held = j.xMotion() == Motion::Locked && j.yMotion() == Motion::Locked && j.zMotion() == Motion::Locked;

  btGeneric6DofSpring2Constraint& c = *m_limits;
  c.setFrames(btTransform(ToBt(rest), ToBt(anchorA)), btTransform(btQuaternion::getIdentity(), ToBt(anchorB)));
  const double linear = j.linearLimit().limit;
  // A held anchor is freed here, or both constraints would solve for the same three translations.
  SetAxis(c, 0, held ? Motion::Free : j.xMotion(), -linear, linear);
  SetAxis(c, 1, held ? Motion::Free : j.yMotion(), -linear, linear);
  SetAxis(c, 2, held ? Motion::Free : j.zMotion(), -linear, linear);
  const double s = AngleSign();
  const double low = j.lowAngularXLimit().limit * kDeg2Rad;
  const double high = j.highAngularXLimit().limit * kDeg2Rad;
  const double y = j.angularYLimit().limit * kDeg2Rad;
  const double z = j.angularZLimit().limit * kDeg2Rad;
  // If Bullet negates the angle, the range is mirrored and its ends change places: -20 to 70
  // degrees becomes -70 to 20. The y and z ranges are symmetric and need no flip.
  SetAxis(c, 3, j.angularXMotion(), s > 0 ? low : -high, s > 0 ? high : -low);
  SetAxis(c, 4, j.angularYMotion(), -y, y);
  SetAxis(c, 5, j.angularZMotion(), -z, z);

  JointRowSettings rows;
  rows.anchor = anchorB;
  rows.connectedAnchor = anchorA;
  rows.holdAnchor = held;
  rows.drive[0] = Axis(j.angularXDrive(), j.angularXMotion());
  rows.drive[1] = Axis(j.angularYZDrive(), j.angularYMotion());
  rows.drive[2] = Axis(j.angularYZDrive(), j.angularZMotion());
  // JointRows compares this with the body's rotation relative to the connected body, so an
  // identity targetRotation drives toward the rest pose.
  rows.target = glm::normalize(rest * glm::conjugate(ToDouble(j.targetRotation())));
  m_rows->SetSettings(rows);
}

}  // namespace engine::physics_detail
