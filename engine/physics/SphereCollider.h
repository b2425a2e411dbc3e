/*
 * A collider whose shape is fully given by one radius, checked on setting and reported through
 * DescribeShape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  // m, finite and >= 0. Default 0.5.
  float radius() const { return m_radius; }
  void SetRadius(float value);

 protected:
  void DescribeShape(ColliderShape& shape) const override;

 private:
  float m_radius = 0.5f;
};

}  // namespace engine
