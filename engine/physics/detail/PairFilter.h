#pragma once
// Private: which Bullet objects may pair at all (broadphase). Bullet's own
// groups would never pair a kinematic body with a static one, but the chain's
// links are kinematic on the Bullet side and must meet static triggers and
// walls, so every object uses one group and this callback decides instead.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::physics_detail {

// The one filter group and mask every object is added with.
inline constexpr int kPairGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kPairMask = btBroadphaseProxy::AllFilter;

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

  // Static with static never; parts of one body, links of one chain and
  // bodies joined with collisions off never; a trigger with anything that
  // has a body; two solids when at least one is simulated (a dynamic body or
  // a chain link).
  static bool ShouldPair(const ObjectOwner& a, const ObjectOwner& b);
};

}  // namespace engine::physics_detail
