#pragma once
// A six-degree-of-freedom joint from this object's Rigidbody to
// `connectedBody` (or to the world when that is empty), with per-axis motion
// and two angular drives that pull the body toward a target rotation.
//
// Frames: the joint frame is the body's own frame (x right, y up, z forward);
// `anchor` is a point of this body in its local frame, `connectedAnchor` a
// point of the connected body in its local frame (world coordinates when
// joined to the world). Neither is ever recomputed by the engine.
//
// Drive: the rest relative rotation R0 (this body's rotation relative to the
// connected one) is taken at the start of the first physics step after the
// connected body is set to a different body or the joint becomes active, from
// the poses then (so a chain stacked straight in the same frame rests
// straight). The drives pull the relative rotation toward
// R0 * inverse(targetRotation): with targetRotation = Euler(pitch, 0, roll) a
// positive roll bends the body toward +x and a negative pitch toward +z. The
// torque is spring * angle error - damper * relative angular velocity,
// limited to maximumForce (N m) per axis, solved implicitly so it stays stable
// for stiff springs and bodies as light as 0.5^24 kg. angularXDrive acts
// about the joint's x axis, angularYZDrive about y and z.
//
// Removing the joint (Destroy of the component) takes effect at the end of
// the frame, as every deferred destruction does. A joint on a kinematic body,
// without a Rigidbody on its object, or connected to a body that is not
// simulated (inactive or disabled) holds nothing.
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
class JointStructure;
class World;
struct JointRecord;
}  // namespace physics_detail

enum class ConfigurableJointMotion : std::uint8_t { Locked, Limited, Free };

struct JointDrive {
  float positionSpring = 0.0f;  // N m / rad, finite and >= 0
  float positionDamper = 0.0f;  // N m s / rad, finite and >= 0
  float maximumForce = std::numeric_limits<float>::infinity();  // N m, >= 0
  bool operator==(const JointDrive&) const = default;
};

// Linear limits in metres (a distance from the anchor), angular ones in degrees.
struct SoftJointLimit {
  float limit = 0.0f;
  bool operator==(const SoftJointLimit&) const = default;
};

class ConfigurableJoint : public Component {
 public:
  Rigidbody* connectedBody() const { return m_connectedBody.Get(); }
  // Setting a different body takes a new rest relative rotation; setting the
  // same one again keeps it.
  void SetConnectedBody(Rigidbody* body);

  Vector3 anchor() const { return m_anchor; }
  void SetAnchor(const Vector3& local);
  Vector3 connectedAnchor() const { return m_connectedAnchor; }
  void SetConnectedAnchor(const Vector3& local);

  // Default Free on all six axes.
  ConfigurableJointMotion xMotion() const { return m_motion[0]; }
  ConfigurableJointMotion yMotion() const { return m_motion[1]; }
  ConfigurableJointMotion zMotion() const { return m_motion[2]; }
  ConfigurableJointMotion angularXMotion() const { return m_motion[3]; }
  ConfigurableJointMotion angularYMotion() const { return m_motion[4]; }
  ConfigurableJointMotion angularZMotion() const { return m_motion[5]; }
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

  // Limited linear axes: |offset| <= limit (m, >= 0) along each.
  SoftJointLimit linearLimit() const { return m_linearLimit; }
  void SetLinearLimit(const SoftJointLimit& limit);
  // Limited angular x: [low, high] degrees, low <= high; y and z: +-limit.
  SoftJointLimit lowAngularXLimit() const { return m_lowAngularX; }
  SoftJointLimit highAngularXLimit() const { return m_highAngularX; }
  SoftJointLimit angularYLimit() const { return m_angularY; }
  SoftJointLimit angularZLimit() const { return m_angularZ; }
  void SetLowAngularXLimit(const SoftJointLimit& limit);
  void SetHighAngularXLimit(const SoftJointLimit& limit);
  void SetAngularYLimit(const SoftJointLimit& limit);
  void SetAngularZLimit(const SoftJointLimit& limit);

  JointDrive angularXDrive() const { return m_angularXDrive; }
  void SetAngularXDrive(const JointDrive& drive);
  JointDrive angularYZDrive() const { return m_angularYZDrive; }
  void SetAngularYZDrive(const JointDrive& drive);

  Quaternion targetRotation() const { return m_targetRotation; }
  void SetTargetRotation(const Quaternion& rotation);

  // Whether the two joined bodies may collide. Default false.
  bool enableCollision() const { return m_enableCollision; }
  void SetEnableCollision(bool value);

  // This body's rotation relative to the connected one at rest (identity
  // until the first step after the joint was connected).
  Quaternion restRelativeRotation() const { return m_restRelative; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class physics_detail::JointStructure;
  void SetMotion(int axis, ConfigurableJointMotion motion);
  void Notify(std::uint32_t what);

  Ref<Rigidbody> m_connectedBody;
  Vector3 m_anchor{0.0f};
  Vector3 m_connectedAnchor{0.0f};
  ConfigurableJointMotion m_motion[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                         ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                         ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  SoftJointLimit m_linearLimit;
  SoftJointLimit m_lowAngularX;
  SoftJointLimit m_highAngularX;
  SoftJointLimit m_angularY;
  SoftJointLimit m_angularZ;
  JointDrive m_angularXDrive;
  JointDrive m_angularYZDrive;
  Quaternion m_targetRotation{1, 0, 0, 0};
  Quaternion m_restRelative{1, 0, 0, 0};
  bool m_restPending = true;
  bool m_enableCollision = false;
  physics_detail::JointRecord* m_record = nullptr;
};

}  // namespace engine
