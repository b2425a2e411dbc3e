#pragma once
// Private: turns Bullet's contact manifolds into OnTriggerEnter and
// OnCollisionEnter calls. After each step every manifold point is read; a
// pair of colliders is "in contact" when some point has a distance <= 0, and
// it stays in contact while its manifold keeps any point at all (so a body
// resting on the ground does not fire again as it jitters around distance 0).
// Pairs are keyed by the two colliders' serial numbers, so a collider that
// moves to another body keeps its pairs, and delivery follows key order,
// which is the same on every run. Costs one pass over the manifolds, a sort
// of the touching pairs and a merge with the last step's list.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine {
class Collider;
class Component;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

class ContactTracker {
 public:
  // Reads the manifolds of the step that has just run and lists new pairs.
  void Scan(btDispatcher& dispatcher);
  // Calls the receivers of every new pair, in key order.
  void Deliver();
  // A collider leaves the simulation: its pairs end.
  void Forget(std::uint32_t colliderSerial);
  void Clear();
  std::size_t pairCount() const { return m_previous.size(); }

 private:
  struct Point {
    std::uint64_t key;
    ColliderRecord* a;  // the lower serial
    ColliderRecord* b;
    double distance;
    btVector3 position;  // on b
    btVector3 normal;    // from b toward a
  };
  struct Enter {
    Ref<Collider> a, b;
    bool trigger;
    Vector3 point;
    Vector3 normal;  // from b toward a
    float separation;
    Vector3 velocityOfBMinusA;  // at the start of the step
  };

  static ColliderRecord* Resolve(const btCollisionObject* object, int childIndex);
  void Collect(btDispatcher& dispatcher);
  void Merge();
  void DeliverOne(const Enter& e);
  bool PairAlive(const Enter& e) const;
  void CallSide(Collider& self, Collider& other, const Enter& e, bool sideA);
  void GatherReceivers(GameObject& object);

  std::vector<Point> m_points;
  std::vector<std::uint64_t> m_previous;  // sorted keys in contact after the last step
  std::vector<std::uint64_t> m_current;
  std::vector<Enter> m_enters;
  std::vector<Ref<Component>> m_receivers;
};

}  // namespace engine::physics_detail
