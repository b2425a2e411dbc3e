#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule: a cylinder with hemispherical caps along one local axis.
class CapsuleCollider : public Collider {
 public:
  enum Direction { kX = 0, kY = 1, kZ = 2 };

  // m, finite and >= 0. Default 0.5.
  float radius() const { return m_radius; }
  void SetRadius(float value);
  // m, total length including both caps, finite and >= 0 (below 2 radius the
  // capsule is a sphere). Default 2.
  float height() const { return m_height; }
  void SetHeight(float value);
  // Axis of the capsule: 0 x, 1 y, 2 z. Default y.
  int direction() const { return m_direction; }
  void SetDirection(int axis);

 protected:
  void DescribeShape(ColliderShape& shape) const override;

 private:
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = kY;
};

}  // namespace engine
