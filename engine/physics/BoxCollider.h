#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box centred on `center`, aligned with its object's axes.
class BoxCollider : public Collider {
 public:
  // m, full extents, each finite and >= 0. Default (1, 1, 1).
  Vector3 size() const { return m_size; }
  void SetSize(const Vector3& value);

 protected:
  void DescribeShape(ColliderShape& shape) const override;

 private:
  Vector3 m_size{1.0f};
};

}  // namespace engine
