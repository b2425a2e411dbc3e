#pragma once
// The shape of a body, or of a static obstacle when no Rigidbody is on its
// object or above it. A trigger collider never pushes anything; it reports
// OnTriggerEnter when something starts overlapping it.
//
// Changes (centre, size, radius, height, direction, isTrigger) take effect
// before the next physics step (and before a ray cast). Sizes scale with the
// object's world scale. Negative or non-finite sizes are refused with one log
// line and no change.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
class World;
struct ColliderRecord;
}  // namespace physics_detail

// A collider's geometry in its own object's frame (before scale).
struct ColliderShape {
  enum class Kind : std::uint8_t { Sphere, Capsule, Box };
  Kind kind = Kind::Sphere;
  Vector3 center{0.0f};
  float radius = 0.5f;      // sphere, capsule
  float height = 2.0f;      // capsule, caps included
  int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
  Vector3 size{1.0f};       // box, full extents
};

class Collider : public Component {
 public:
  bool isTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool value);
  // Local to the collider's object.
  Vector3 center() const { return m_center; }
  void SetCenter(const Vector3& local);

  // The nearest enabled Rigidbody on this object or above it, or nullptr
  // (the collider is then static). Always current.
  Rigidbody* attachedRigidbody() const;
  ColliderShape shape() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses describe their geometry; the base fills in centre.
  virtual void DescribeShape(ColliderShape& shape) const = 0;
  // A size of a subclass changed.
  void NotifyShapeChanged();

 private:
  friend class physics_detail::World;
  bool m_isTrigger = false;
  Vector3 m_center{0.0f};
  physics_detail::ColliderRecord* m_record = nullptr;
};

}  // namespace engine
