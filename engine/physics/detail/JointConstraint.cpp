#include "engine/physics/detail/JointConstraint.h"

#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/ConfigurableJoint.h"

namespace engine::physics_detail {
namespace {

// The sign of Bullet's angle about x for a positive rotation about x (its
// Euler helpers report some angles negated): limits are flipped to match.
double AngleSign() {
  static const double sign = [] {
    btVector3 xyz;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(btQuaternion(btVector3(1, 0, 0), 0.1)), xyz);
    return xyz.x() < 0 ? -1.0 : 1.0;
  }();
  return sign;
}

// Bullet: lower > upper is free, equal is locked.
void SetAxis(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, double lo, double hi) {
  switch (motion) {
    case ConfigurableJointMotion::Locked: c.setLimit(axis, 0, 0); break;
    case ConfigurableJointMotion::Limited: c.setLimit(axis, lo, hi); break;
    case ConfigurableJointMotion::Free: c.setLimit(axis, 1, -1); break;
  }
}

void SetDrive(btGeneric6DofSpring2Constraint& c, int axis, const JointDrive& drive, double equilibrium) {
  const bool on = drive.positionSpring > 0 || drive.positionDamper > 0;
  c.enableSpring(axis, on);
  if (!on) return;
  c.setStiffness(axis, drive.positionSpring);
  c.setDamping(axis, drive.positionDamper);
  c.setEquilibriumPoint(axis, equilibrium);
}

}  // namespace

JointConstraint::JointConstraint(const JointRecord& joint, btRigidBody& body, btRigidBody& connected) {
  m_constraint = std::make_unique<btGeneric6DofSpring2Constraint>(connected, body, btTransform::getIdentity(),
                                                                   btTransform::getIdentity(), RO_XYZ);
  Apply(joint);
}

void JointConstraint::Apply(const JointRecord& record) {
  const ConfigurableJoint& j = *record.joint;
  btGeneric6DofSpring2Constraint& c = *m_constraint;
  const Vector3d comA = record.connected ? record.connected->com : Vector3d(0.0);
  const Vector3d comB = record.body->com;
  const btTransform frameA(ToBt(ToDouble(j.restRelativeRotation())), ToBt(Vector3d(j.connectedAnchor()) - comA));
  const btTransform frameB(btQuaternion::getIdentity(), ToBt(Vector3d(j.anchor()) - comB));
  c.setFrames(frameA, frameB);

  const double linear = j.linearLimit().limit;
  SetAxis(c, 0, j.xMotion(), -linear, linear);
  SetAxis(c, 1, j.yMotion(), -linear, linear);
  SetAxis(c, 2, j.zMotion(), -linear, linear);
  const double s = AngleSign();
  const double low = j.lowAngularXLimit().limit * kDeg2Rad;
  const double high = j.highAngularXLimit().limit * kDeg2Rad;
  const double y = j.angularYLimit().limit * kDeg2Rad;
  const double z = j.angularZLimit().limit * kDeg2Rad;
  SetAxis(c, 3, j.angularXMotion(), s > 0 ? low : -high, s > 0 ? high : -low);
  SetAxis(c, 4, j.angularYMotion(), -y, y);
  SetAxis(c, 5, j.angularZMotion(), -z, z);

  // Frame B relative to frame A at the target: inverse(targetRotation).
  btVector3 target;
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(glm::conjugate(ToDouble(j.targetRotation())))),
                                                   target);
  SetDrive(c, 3, j.angularXDrive(), target.x());
  SetDrive(c, 4, j.angularYZDrive(), target.y());
  SetDrive(c, 5, j.angularYZDrive(), target.z());
}

}  // namespace engine::physics_detail
