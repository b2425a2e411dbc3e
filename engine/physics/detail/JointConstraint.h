#pragma once
// Private: a ConfigurableJoint that the chain solver does not take (locked or
// limited rotation, free or limited translation, a body with several joints
// or children), as Bullet's btGeneric6DofSpring2Constraint. Frame A sits on
// the connected body (or the world) at connectedAnchor, turned by the rest
// relative rotation; frame B on the body at anchor; so at rest the frames
// coincide and the drive's equilibrium is inverse(targetRotation), read in
// Bullet's own angle convention through its matrixToEulerXYZ. The drives
// use Bullet's spring with its stiffness limiting (very light bodies are
// driven more softly than asked); maximumForce is not applied.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::physics_detail {

class JointConstraint {
 public:
  JointConstraint(const JointRecord& joint, btRigidBody& body, btRigidBody& connected);
  btTypedConstraint& constraint() { return *m_constraint; }
  // Frames, limits, drives and target from the component.
  void Apply(const JointRecord& joint);

 private:
  std::unique_ptr<btGeneric6DofSpring2Constraint> m_constraint;
};

}  // namespace engine::physics_detail
