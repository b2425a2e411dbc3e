#include "engine/physics/detail/JointRows.h"

#include "engine/physics/detail/BulletMath.h"

namespace engine::physics_detail {
namespace {

Matrix3d MatrixFromBt(const btMatrix3x3& m) {
  Matrix3d r;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) r[col][row] = m[row][col];
  }
  return r;
}

Quaterniond RotationOf(const btTransform& pose) { return glm::normalize(FromBt(pose.getRotation())); }

// A body's rotation at the start of the step: a kinematic body's world
// transform is already its target (its interpolation transform is where it
// was); a dynamic body's interpolation transform is already Bullet's guess.
Quaterniond StartRotation(const btRigidBody& r) {
  return RotationOf(r.isKinematicObject() ? r.getInterpolationWorldTransform() : r.getWorldTransform());
}

// Row `row`'s Jacobian: body A's linear and angular parts, then body B's.
void SetRow(btTypedConstraint::btConstraintInfo2* info, int row, const Vector3d& linearA, const Vector3d& angularA,
            const Vector3d& linearB, const Vector3d& angularB) {
  const int at = row * info->rowskip;
  for (int k = 0; k < 3; ++k) {
    info->m_J1linearAxis[at + k] = linearA[k];
    info->m_J1angularAxis[at + k] = angularA[k];
    info->m_J2linearAxis[at + k] = linearB[k];
    info->m_J2angularAxis[at + k] = angularB[k];
  }
}

}  // namespace

// Bullet draws constraints by type; this one is of a type it does not draw.
JointRows::JointRows(btRigidBody& connected, btRigidBody& body)
    : btTypedConstraint(GEAR_CONSTRAINT_TYPE, connected, body) {}

bool JointRows::Driven(int axis) const {
  const DriveAxis& a = m_settings.drive[axis];
  return a.maxForce > 0.0 && (a.spring > 0.0 || a.damper > 0.0);
}

void JointRows::SetSettings(const JointRowSettings& settings) {
  m_settings = settings;
  m_rows = settings.holdAnchor ? 3 : 0;
  for (int j = 0; j < 3; ++j) m_rows += Driven(j) ? 1 : 0;
}

void JointRows::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = m_rows;
  info->nub = 0;
}

void JointRows::getInfo2(btConstraintInfo2* info) {
  const double h = 1.0 / info->fps;
  const double correction = info->fps * info->erp;  // of a position error, per second
  // The anchor holds on the poses Bullet's own joints use (a kinematic
  // body's target); the drive reads the start of the step.
  const btTransform& poseA = m_rbA.getWorldTransform();
  const btTransform& poseB = m_rbB.getWorldTransform();
  const Quaterniond rotationB = RotationOf(poseB);
  const Matrix3d axes = glm::mat3_cast(rotationB);
  int row = 0;
  if (m_settings.holdAnchor) {
    const Vector3d armB = axes * m_settings.anchor;
    const Vector3d armA = glm::mat3_cast(RotationOf(poseA)) * m_settings.connectedAnchor;
    const Vector3d gap = (FromBt(poseB.getOrigin()) + armB) - (FromBt(poseA.getOrigin()) + armA);
    for (int i = 0; i < 3; ++i, ++row) {
      Vector3d e(0.0);
      e[i] = 1.0;
      SetRow(info, row, e, glm::cross(armA, e), -e, -glm::cross(armB, e));
      info->m_constraintError[row * info->rowskip] = correction * gap[i];
    }
  }
  const Vector3d error =
      QuatLog(glm::conjugate(glm::conjugate(StartRotation(m_rbA)) * rotationB) * m_settings.target);
  const Matrix3d invInertia =
      MatrixFromBt(m_rbA.getInvInertiaTensorWorld()) + MatrixFromBt(m_rbB.getInvInertiaTensorWorld());
  for (int j = 0; j < 3; ++j) {
    if (!Driven(j)) continue;
    const DriveAxis& a = m_settings.drive[j];
    const Vector3d& n = axes[j];
    const double gamma = h * a.damper + h * h * a.spring;
    // Bullet's softness is relative to the row's own inverse inertia.
    const double response = glm::dot(n, invInertia * n);
    SetRow(info, row, Vector3d(0.0), -n, Vector3d(0.0), n);
    const int at = row++ * info->rowskip;
    info->m_constraintError[at] = a.spring * error[j] / (a.damper + h * a.spring);
    info->cfm[at] = response > 0 ? 1.0 / (gamma * response) : 0.0;
    info->m_lowerLimit[at] = -h * a.maxForce;
    info->m_upperLimit[at] = h * a.maxForce;
  }
}

}  // namespace engine::physics_detail
