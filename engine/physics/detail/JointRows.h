#pragma once
// Private: the anchor (when translation is locked on all three axes) and the
// angular drive of a Bullet-carried ConfigurableJoint, as one constraint in
// Bullet's own solve, so they are solved together with locks, limits,
// contacts and every other joint. The drive's rows come right after the
// anchor's, so each of Bullet's sweeps over them ends on the drive's law: a
// single joint at rest holds exactly the law's answer with Bullet's 10
// sweeps. (With the anchor in Bullet's btGeneric6DofSpring2Constraint, a
// 1 kg lever held by a stiff drive sagged three times the law's 0.14
// degrees.) Locks and limits stay with that constraint.
//
// The drive, per component in the joint frame (the body's own frame), with
// the relative rotation Q = R_connected^-1 R_body at the start of the step,
// e = log(Q^-1 Q_target), Q_target = rest * inverse(targetRotation), and w+
// the relative angular velocity along that axis at the end of the step:
//     tau = spring (e - h w+) - damper w+,   |tau| <= maximumForce.
// With gamma = h damper + h^2 spring that is a soft velocity row: the
// impulse lambda = h tau satisfies w+ = spring e / (damper + h spring) -
// lambda / gamma, within +-h maximumForce: an implicit spring-damper, stable
// for any spring and any mass (its softness needs SoftRowConstraintSolver).
#include <btBulletDynamicsCommon.h>

#include "engine/physics/SpatialMath.h"

namespace engine::physics_detail {

struct DriveAxis {
  double spring = 0.0;    // N m / rad
  double damper = 0.0;    // N m s / rad
  double maxForce = 0.0;  // N m; 0: this component is not driven
};

struct JointRowSettings {
  Vector3d anchor{0.0};           // on the body, from its centre of mass, body axes
  Vector3d connectedAnchor{0.0};  // on the connected body, from its centre of mass (the world: a world point)
  bool holdAnchor = false;        // translation locked on all three axes
  DriveAxis drive[3];             // joint-frame x, y, z
  Quaterniond target{1, 0, 0, 0};  // the relative rotation the drive pulls toward
};

class JointRows : public btTypedConstraint {
 public:
  // As Bullet's joints: A is the connected body (or the fixed body), B the body.
  JointRows(btRigidBody& connected, btRigidBody& body);

  void SetSettings(const JointRowSettings& settings);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  bool Driven(int axis) const;

  JointRowSettings m_settings;
  int m_rows = 0;
};

}  // namespace engine::physics_detail
