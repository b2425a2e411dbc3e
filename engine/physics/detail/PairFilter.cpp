/*
 * Decides for each broadphase pair whether Bullet may consider it, from the owner records behind
 * the two objects. The exclusions run before the trigger rule, so a trigger riding on a chain link
 * still ignores the rest of its chain.
 */
#include "engine/physics/detail/PairFilter.h"

#include <algorithm>

namespace engine::physics_detail {
namespace {

bool Simulated(const BodyRecord* body) { return body && body->mode != BodyMode::Kinematic; }

// A body's own object carries only its solid colliders.
bool HasNoShape(const ObjectOwner& o) { return !o.collider && o.body && o.body->solids.empty(); }

}  // namespace

bool PairFilter::ShouldPair(const ObjectOwner& a, const ObjectOwner& b) {
  const BodyRecord* ba = a.body;
  const BodyRecord* bb = b.body;
  if (!ba && !bb) return false;
  // Both null was ruled out above, so equal pointers mean two parts of one body.
  if (ba == bb) return false;
  if (HasNoShape(a) || HasNoShape(b)) return false;
  if (ba && bb) {
    // Key 0 means no chain, so two unchained bodies are not taken for links of one.
    if (ba->chainKey != 0 && ba->chainKey == bb->chainKey) return false;
    if (std::find(ba->joined.begin(), ba->joined.end(), bb) != ba->joined.end()) return false;
  }
  if (a.trigger || b.trigger) return true;
  // Leaves out kinematic against kinematic and kinematic against static.
  return Simulated(ba) || Simulated(bb);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  const auto* a = static_cast<const ObjectOwner*>(o0->getUserPointer());
  const auto* b = static_cast<const ObjectOwner*>(o1->getUserPointer());
  // An object without an owner record pairs with nothing.
  if (!a || !b) return false;
  return ShouldPair(*a, *b);
}

}  // namespace engine::physics_detail
