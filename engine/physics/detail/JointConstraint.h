#pragma once
// Private: a ConfigurableJoint that the chain solver does not take (locked or
// limited rotation, free or limited translation, a body with several joints
// or children), as two Bullet constraints between the same bodies:
// JointRows holds the anchor when translation is locked on all three axes,
// and the drive (the same law as on the chain solver, maximumForce included;
// a component about a locked axis is not driven); Bullet's
// btGeneric6DofSpring2Constraint keeps the locks and limits and translation
// that is not locked on every axis, with its springs off. Its frame A sits on
// the connected body (or the world) at connectedAnchor, turned by the rest
// relative rotation; frame B on the body at anchor; so at rest the frames
// coincide.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/detail/JointRows.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::physics_detail {

class JointConstraint {
 public:
  JointConstraint(const JointRecord& joint, btRigidBody& body, btRigidBody& connected);
  // PairFilter keeps the joined bodies apart.
  void AddTo(btDynamicsWorld& world);
  void RemoveFrom(btDynamicsWorld& world);
  // Frames, limits, drives and target from the component.
  void Apply(const JointRecord& joint);

 private:
  std::unique_ptr<btGeneric6DofSpring2Constraint> m_limits;
  std::unique_ptr<JointRows> m_rows;
  bool m_needsLimits = false;  // Bullet's constraint has rows to solve
};

}  // namespace engine::physics_detail
