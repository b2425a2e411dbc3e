#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// The first collider a ray met. Pointers are valid until the scene changes.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr
  Vector3 point{0.0f};             // world
  Vector3 normal{0.0f};            // unit, world, of the surface hit
  float distance = 0.0f;           // m from the ray's origin
};

}  // namespace engine
