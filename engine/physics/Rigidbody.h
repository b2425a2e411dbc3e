#pragma once
// A simulated body. Its colliders are the Collider components on its object
// and below it that have no nearer Rigidbody (see Collider::attachedRigidbody).
//
// Pose: the body's frame is its transform's; its centre of mass is the
// volume-weighted centre of its solid colliders (the transform's origin when
// it has none), and its inertia is worked out from those colliders about it.
// After each step the world pose of a dynamic body is written to its
// transform (the local pose follows through the parents); a transform moved
// by code, or by a parent, teleports the body before the next step (velocities
// kept). A kinematic body follows its transform, including what its parents
// do, and pushes dynamic bodies with the velocity its motion implies.
//
// Every setter checks its value: NaN, infinity or a negative mass or drag is
// refused with one log line and changes nothing. Forces added with AddForce /
// AddTorque accumulate and act during the next physics step only.
//
// Bodies joined by ConfigurableJoints into a chain on a kinematic root are
// simulated by the engine's articulated solver (see docs/engine.md, Physics);
// nothing here changes for them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
class JointStructure;
class ColliderObjects;
class PoseSync;
class World;
class ChainArticulation;
struct BodyRecord;
}  // namespace physics_detail

// How AddForce / AddTorque values act on the velocity in the next step.
enum class ForceMode {
  Force,          // N: dv = F dt / m
  Acceleration,   // m/s^2: dv = a dt
  Impulse,        // N s: dv = J / m
  VelocityChange  // m/s: dv = v
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative };

class Rigidbody : public Component {
 public:
  // kg, finite and > 0. Default 1.
  float mass() const { return m_mass; }
  void SetMass(float kilograms);
  // 1/s, finite and >= 0: each step v <- v / (1 + drag dt). Default 0.
  float drag() const { return m_drag; }
  void SetDrag(float perSecond);
  // 1/s, finite and >= 0, on the angular velocity. Default 0.05.
  float angularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float perSecond);
  // Gravity is -9.81 m/s^2 on y. Default true.
  bool useGravity() const { return m_useGravity; }
  void SetUseGravity(bool value);
  // A kinematic body is moved by its transform only. Default false.
  bool isKinematic() const { return m_isKinematic; }
  void SetIsKinematic(bool value);
  CollisionDetectionMode collisionDetectionMode() const { return m_detection; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // m/s, of the centre of mass, world axes. Setting it takes effect in the
  // next step (on a chain link, as a velocity change through its joints).
  Vector3 velocity() const { return m_velocity; }
  void SetVelocity(const Vector3& metresPerSecond);
  // rad/s, world axes.
  Vector3 angularVelocity() const { return m_angularVelocity; }
  void SetAngularVelocity(const Vector3& radiansPerSecond);
  // rad/s, > 0 (infinity allowed): the body never spins faster. Default 7.
  float maxAngularVelocity() const { return m_maxAngularVelocity; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  // Finite values only; accumulates until the next step, then clears.
  void AddForce(const Vector3& value, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& value, ForceMode mode = ForceMode::Force);

  // The centre of mass in world space (the transform's pose plus the offset).
  Vector3 worldCenterOfMass() const;
  // True while the engine's articulated solver simulates this body.
  bool isChainLink() const;

  // A free (dynamic) body that has stayed nearly still for a while, with all
  // it touches, sleeps: it costs next to nothing until something awake
  // touches it, or code moves it, pushes it or gives it a velocity. Kinematic
  // bodies and chain links never sleep.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class physics_detail::PoseSync;
  friend class physics_detail::ColliderObjects;
  friend class physics_detail::JointStructure;
  friend class physics_detail::ChainArticulation;
  struct PendingForces {
    Vector3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
    bool any = false;
  };
  void NotifyChanged(std::uint32_t what);
  static void Accumulate(PendingForces& forces, const Vector3& value, ForceMode mode);

  float m_mass = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  float m_maxAngularVelocity = 7.0f;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  bool m_velocitySet = false;
  bool m_angularVelocitySet = false;
  CollisionDetectionMode m_detection = CollisionDetectionMode::Discrete;
  Vector3 m_velocity{0.0f};
  Vector3 m_angularVelocity{0.0f};
  PendingForces m_forces;
  PendingForces m_torques;
  physics_detail::BodyRecord* m_record = nullptr;  // set while the world simulates it
};

}  // namespace engine
