#pragma once
// What OnCollisionEnter receives: the other party of a solid contact that has
// just begun. Valid for the duration of the call; keep Refs, not pointers.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct Collision {
  Collider* collider = nullptr;      // the other party's collider
  Rigidbody* rigidbody = nullptr;    // its body, or nullptr for a static collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Collider* thisCollider = nullptr;  // the receiving side's collider
  Vector3 point{0.0f};               // world, the deepest contact point
  Vector3 normal{0.0f};              // unit, world, from the other party toward this one
  float separation = 0.0f;           // m, <= 0 while they overlap
  Vector3 relativeVelocity{0.0f};    // m/s, the other body's velocity minus this one's, as they met
};

}  // namespace engine
