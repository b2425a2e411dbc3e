#pragma once
// Private: Bullet's discrete dynamics world, with one change. Bullet would
// work out the velocity of every kinematic body from its last two poses at
// the start of each step (an axis-angle and an acos per body); the engine
// already knows them: chain links get the solver's velocities, and plain
// kinematic bodies have theirs derived in World::TakeInKinematic.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar) override {}
};

}  // namespace engine::physics_detail
