/*
 * Holds the settings of a joint and reports each change to the physics world as flags that say
 * what kind of setting moved. The setters share one path: refuse a bad value with the old one
 * kept, return when nothing differs, store, then call Notify. The rest rotation is not computed
 * here; m_restPending marks that a new one is due, and both SetConnectedBody and OnEnable raise
 * it.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

#include "engine/physics/detail/PhysicsLog.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/World.h"

namespace engine {

namespace change = physics_detail::change;
using physics_detail::Describe;
using physics_detail::IsFiniteValue;
using physics_detail::Refuse;

// `what` is a bit mask, so one call can carry several kinds of change, as SetConnectedBody does.
// Without a record nothing is sent and the value simply stays in its member.
void ConfigurableJoint::Notify(std::uint32_t what) {
  if (!m_record) return;
  if (auto* world = physics_detail::World::Current()) world->JointChanged(*this, what);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  // The same body keeps its rest rotation; a destroyed one still counts as set.
  const bool same = body ? body == m_connectedBody.Get() : !m_connectedBody.id();
  // For nullptr the stored id is tested, not Get(). If the connected body was destroyed, its id is
  // still set, so passing nullptr goes on and clears the reference instead of being taken for no
  // change.
  if (same) return;
  m_connectedBody = body;
  // Raised outside Notify, so the request for a new rest rotation is kept even when the joint has
  // no record yet.
  m_restPending = true;
  Notify(change::kConnected | change::kRest);
}

void ConfigurableJoint::SetAnchor(const Vector3& local) {
  if (!IsFiniteValue(local)) {
    Refuse("ConfigurableJoint.SetAnchor", gameObject(), Describe(local), "finite components");
    return;
  }
  if (local == m_anchor) return;
  m_anchor = local;
  Notify(change::kAnchors);
}

void ConfigurableJoint::SetConnectedAnchor(const Vector3& local) {
  if (!IsFiniteValue(local)) {
    Refuse("ConfigurableJoint.SetConnectedAnchor", gameObject(), Describe(local), "finite components");
    return;
  }
  if (local == m_connectedAnchor) return;
  m_connectedAnchor = local;
  Notify(change::kAnchors);
}

// `axis` indexes m_motion unchecked and must be 0 to 5: 0 to 2 are linear x, y, z and 3 to 5
// angular x, y, z. The public setters pass constants in that range.
void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion motion) {
  if (m_motion[axis] == motion) return;
  m_motion[axis] = motion;
  Notify(change::kMotion);
}

namespace {
// With nonNegative false only NaN and infinity are refused. So -30 passes as a low angular x limit
// but is refused for angular y, while 0 passes for both.
bool CheckLimit(const GameObject& go, const char* call, const SoftJointLimit& limit, bool nonNegative) {
  if (std::isfinite(limit.limit) && (!nonNegative || limit.limit >= 0)) return true;
  Refuse(call, go, Describe(limit.limit), nonNegative ? "a finite limit >= 0" : "a finite limit");
  return false;
}
}  // namespace

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit) {
  if (!CheckLimit(gameObject(), "ConfigurableJoint.SetLinearLimit", limit, true) || limit == m_linearLimit) return;
  m_linearLimit = limit;
  Notify(change::kLimits);
}

void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& limit) {
  if (!CheckLimit(gameObject(), "ConfigurableJoint.SetLowAngularXLimit", limit, false) || limit == m_lowAngularX) return;
  m_lowAngularX = limit;
  Notify(change::kLimits);
}

void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& limit) {
  if (!CheckLimit(gameObject(), "ConfigurableJoint.SetHighAngularXLimit", limit, false) || limit == m_highAngularX) {
    return;
  }
  m_highAngularX = limit;
  Notify(change::kLimits);
}

void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& limit) {
  if (!CheckLimit(gameObject(), "ConfigurableJoint.SetAngularYLimit", limit, true) || limit == m_angularY) return;
  m_angularY = limit;
  Notify(change::kLimits);
}

void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& limit) {
  if (!CheckLimit(gameObject(), "ConfigurableJoint.SetAngularZLimit", limit, true) || limit == m_angularZ) return;
  m_angularZ = limit;
  Notify(change::kLimits);
}

namespace {
bool CheckDrive(const GameObject& go, const char* call, const JointDrive& d) {
  // maximumForce is not tested for being finite, because infinity is its default and means no cap.
  // NaN still fails, since NaN >= 0 is false.
  const bool ok = std::isfinite(d.positionSpring) && d.positionSpring >= 0 && std::isfinite(d.positionDamper) &&
                  d.positionDamper >= 0 && d.maximumForce >= 0;
  if (!ok) {
    Refuse(call, go,
           "spring " + Describe(d.positionSpring) + ", damper " + Describe(d.positionDamper) + ", maximum force " +
               Describe(d.maximumForce),
           "finite spring and damper >= 0, maximum force >= 0");
  }
  return ok;
}
}  // namespace

void ConfigurableJoint::SetAngularXDrive(const JointDrive& drive) {
  if (!CheckDrive(gameObject(), "ConfigurableJoint.SetAngularXDrive", drive) || drive == m_angularXDrive) return;
  m_angularXDrive = drive;
  Notify(change::kDrive);
}

void ConfigurableJoint::SetAngularYZDrive(const JointDrive& drive) {
  if (!CheckDrive(gameObject(), "ConfigurableJoint.SetAngularYZDrive", drive) || drive == m_angularYZDrive) return;
  m_angularYZDrive = drive;
  Notify(change::kDrive);
}

void ConfigurableJoint::SetTargetRotation(const Quaternion& rotation) {
  // The dot product is the squared length, so quaternions shorter than about 1e-6 are refused;
  // normalizing one of zero length has no meaningful result.
  if (!IsFiniteValue(rotation) || glm::dot(rotation, rotation) < 1e-12f) {
    Refuse("ConfigurableJoint.SetTargetRotation", gameObject(),
           "(" + Describe(rotation.w) + ", " + Describe(rotation.x) + ", " + Describe(rotation.y) + ", " +
               Describe(rotation.z) + ")",
           "a finite, non-zero quaternion");
    return;
  }
  const Quaternion q = glm::normalize(rotation);
  // Compared after normalizing, so a scaled copy counts as the same rotation: w = 2 with x, y, z =
  // 0 becomes w = 1, the default, and sends no change.
  if (q == m_targetRotation) return;
  m_targetRotation = q;
  Notify(change::kTarget);
}

void ConfigurableJoint::SetEnableCollision(bool value) {
  if (value == m_enableCollision) return;
  m_enableCollision = value;
  Notify(change::kCollision);
}

void ConfigurableJoint::OnEnable() {
  m_restPending = true;  // the object became active: a new rest rotation
  if (auto* world = physics_detail::World::Current()) world->AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
  if (auto* world = physics_detail::World::Current()) world->RemoveJoint(*this);
}

}  // namespace engine
