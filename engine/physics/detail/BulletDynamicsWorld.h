#pragma once
// Private: Bullet's discrete dynamics world, with three changes.
//  - Bullet would work out the velocity of every kinematic body from its
//    last two poses at the start of each step (an axis-angle and an acos per
//    body); the engine already knows them: chain links get the solver's
//    velocities, and plain kinematic bodies have theirs derived in
//    World::TakeInKinematic.
//  - Bullet wakes every sleeping body that shares a contact manifold with an
//    awake kinematic body, even one without a single contact point: a pair
//    whose broadphase bounds merely overlap. The chain's links are kinematic
//    and always awake, and their bounds are stretched ahead of their motion,
//    so a piece lying a metre beside a chain would never sleep. Here only a
//    manifold with a contact point wakes it.
//  - Bullet damps and predicts the motion of sleeping bodies too at the
//    start of every step (a pow and an integration each), only to leave them
//    where they are: here they are passed over.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bodies keep their kinematic flag while they are in the world (a change
  // of mode takes them out and back in).
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  void saveKinematicState(btScalar) override {}
  void predictUnconstraintMotion(btScalar timeStep) override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  void WakeTouchedByKinematics();
  btAlignedObjectArray<btRigidBody*> m_kinematic;  // awake for good; shown asleep to the island pass
};

}  // namespace engine::physics_detail
