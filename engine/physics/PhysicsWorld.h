#pragma once
// The physics world: Bullet (double precision) for bodies, colliders,
// contacts and queries, and the engine's articulated solver for chains of
// ConfigurableJoints on a kinematic root (docs/engine.md, Physics).
//
// One per engine. Declare it before the Engine it joins (components talk to
// it while the engine tears the scene down) and add it as a system:
//     PhysicsWorld physics;
//     Engine engine;
//     engine.AddSystem(physics);
// Components created while no world exists are not simulated.
//
// Each fixed step (EngineSystem::FixedStep, right after every FixedUpdate):
// structural changes are applied (colliders, bodies, joints, chains), poses
// moved by code are taken in, the chains are solved, Bullet steps once, poses
// are written back, and the step's new contacts are delivered.
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace physics_detail {
class World;
}

// Counts for tests and diagnostics.
struct PhysicsStats {
  int bodies = 0;          // Rigidbodies in the world
  int chains = 0;          // articulations on the engine's solver
  int chainLinks = 0;      // bodies those simulate (roots included when free)
  int bulletJoints = 0;    // joints simulated by Bullet constraints
  int staticColliders = 0;
  int steps = 0;           // physics steps taken
  int structureBuilds = 0; // times the chain structure was rebuilt
};

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world components register with, or nullptr.
  static PhysicsWorld* Current();

  // The first collider along the ray (triggers included) within maxDistance
  // (m; infinity allowed); false when there is none or the ray is invalid.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity());

  PhysicsStats stats() const;

  void FixedStep(float fixedDeltaTime) override;
  void EndOfFrame() override;
  void SceneUnloading() override;

 private:
  std::unique_ptr<physics_detail::World> m_world;
};

// Ray casts on the current world; false (and no hit) when there is none.
struct Physics {
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
  // Any ray type with `origin` and `direction` (such as the camera's).
  template <typename RayType>
  static bool Raycast(const RayType& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity()) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance);
  }
};

}  // namespace engine
