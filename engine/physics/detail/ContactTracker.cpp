/*
 * Turns the contact points that Bullet holds after a step into enter callbacks for collider pairs
 * that have just begun to touch. Scan collects the points, sorts them by pair key and merges them
 * with the keys kept from the scan before; Deliver then walks the resulting enters and calls the
 * components on both sides. Enters hold Refs and copied values, so they outlast the manifolds and
 * can tell when a callback has destroyed a collider. A new scan drops enters not yet delivered, so
 * Deliver has to run between two scans.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// The first serial fills the high half, so sorted keys run by a and then by b: serials 3 and 7
// give 3 * 2^32 + 7. Callers pass the lower serial first, which gives a pair one key whichever way
// round Bullet reports it.
std::uint64_t KeyOf(const ColliderRecord& a, const ColliderRecord& b) {
  return (static_cast<std::uint64_t>(a.serial) << 32) | b.serial;
}

Vector3d VelocityBefore(const ColliderRecord& c) { return c.body ? c.body->velocityBefore : Vector3d(0.0); }

}  // namespace

// An object that stands for one collider names it directly. For a body's object the child index is
// read as a position in solids, so the shape's children must be in that order; an index outside
// the list, such as -1, falls back to the first solid.
ColliderRecord* ContactTracker::Resolve(const btCollisionObject* object, int childIndex) {
  const auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  const BodyRecord* body = owner->body;
  if (!body || body->solids.empty()) return nullptr;
  if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->solids.size()) {
    return body->solids[static_cast<std::size_t>(childIndex)];
  }
  return body->solids[0];
}

void ContactTracker::Scan(btDispatcher& dispatcher) {
  Collect(dispatcher);
  Merge();
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  m_points.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      ColliderRecord* c0 = Resolve(m->getBody0(), p.m_index0);
      ColliderRecord* c1 = Resolve(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Bullet's normal points from body 1 toward body 0; b is the higher serial.
      if (c0->serial < c1->serial) {
        m_points.push_back({KeyOf(*c0, *c1), c0, c1, p.getDistance(), p.getPositionWorldOnB(), p.m_normalWorldOnB});
      } else {
        // Body 0 is b here, so its own point is taken, and the normal is negated to keep running
        // from b toward a.
        m_points.push_back({KeyOf(*c1, *c0), c1, c0, p.getDistance(), p.getPositionWorldOnA(), -p.m_normalWorldOnB});
      }
    }
  }
}

// One entry per pair (its deepest point), kept if touching or already in
// contact; pairs that were not in contact before become enters.
void ContactTracker::Merge() {
  // Within a key the smallest distance comes first, so each run starts with its deepest point:
  // -0.02 before 0.01.
  std::sort(m_points.begin(), m_points.end(), [](const Point& x, const Point& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });
  m_current.clear();
  m_enters.clear();
  auto previous = m_previous.begin();
  for (std::size_t i = 0; i < m_points.size();) {
    const Point& deepest = m_points[i];
    const std::uint64_t key = deepest.key;
    while (i < m_points.size() && m_points[i].key == key) ++i;
    while (previous != m_previous.end() && *previous < key) ++previous;
    // Both lists ascend by key, so one forward walk over the old keys finds every match.
    const bool was = previous != m_previous.end() && *previous == key;
    const bool touching = deepest.distance <= 0.0;
    if (!touching && !was) continue;
    m_current.push_back(key);
    if (was) continue;
    m_enters.push_back({Ref<Collider>(deepest.a->collider), Ref<Collider>(deepest.b->collider),
                        deepest.a->trigger || deepest.b->trigger, ToFloat(FromBt(deepest.position)),
                        ToFloat(FromBt(deepest.normal)), static_cast<float>(deepest.distance),
                        ToFloat(VelocityBefore(*deepest.b) - VelocityBefore(*deepest.a))});
  }
  m_previous.swap(m_current);
}

void ContactTracker::Forget(std::uint32_t serial) {
  // The serial may sit in either half of a key. Erasing keeps the order that Merge relies on;
  // enters already listed stay, and PairAlive stops them at delivery.
  std::erase_if(m_previous, [serial](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == serial || static_cast<std::uint32_t>(key) == serial;
  });
}

void ContactTracker::Clear() {
  m_previous.clear();
  m_current.clear();
  m_enters.clear();
  m_points.clear();
}

void ContactTracker::Deliver() {
  // Callbacks never start another scan, so the list stays put while it is walked.
  for (const Enter& e : m_enters) DeliverOne(e);
  m_enters.clear();
}

bool ContactTracker::PairAlive(const Enter& e) const {
  const Collider* a = e.a.Get();
  const Collider* b = e.b.Get();
  return a && b && a->isActiveAndEnabled() && b->isActiveAndEnabled();
}

void ContactTracker::DeliverOne(const Enter& e) {
  if (!PairAlive(e)) return;
  CallSide(*e.a, *e.b, e, true);
  // Side a's callbacks may have destroyed or disabled either collider.
  if (!PairAlive(e)) return;
  CallSide(*e.b, *e.a, e, false);
}

void ContactTracker::GatherReceivers(GameObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) m_receivers.emplace_back(object.GetComponentAt(i));
}

// The components of the collider's object and of its body's object hear of
// `other`; each call first checks that the pair and the receiver still stand.
void ContactTracker::CallSide(Collider& self, Collider& other, const Enter& e, bool sideA) {
  m_receivers.clear();
  GameObject& own = self.gameObject();
  GatherReceivers(own);
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own) {
    GatherReceivers(body->gameObject());
  }
  Collision collision;
  if (!e.trigger) {
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.thisCollider = &self;
    collision.point = e.point;
    // The normal runs from the other collider toward the receiver's, and the velocity is the
    // other's minus the receiver's, so both change sign for side b.
    collision.normal = sideA ? e.normal : -e.normal;
    collision.separation = e.separation;
    collision.relativeVelocity = sideA ? e.velocityOfBMinusA : -e.velocityOfBMinusA;
  }
  const Ref<Collider> otherRef(other);
  for (std::size_t i = 0; i < m_receivers.size(); ++i) {
    if (!PairAlive(e)) return;
    Component* c = m_receivers[i].Get();
    if (!c || !c->gameObject().activeInHierarchy()) continue;
    if (e.trigger) {
      CallGuarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*otherRef); });
    } else {
      CallGuarded(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
  }
}

}  // namespace engine::physics_detail
