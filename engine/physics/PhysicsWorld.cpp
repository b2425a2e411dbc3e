/*
 * Owns the physics world and passes the engine's step, end-of-frame and scene calls, as well as
 * ray casts, on to it. The constructor publishes the object through g_physics, which Current() and
 * the static Physics::Raycast read, and the destructor withdraws it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/World.h"

namespace engine {
namespace {
PhysicsWorld* g_physics = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : m_world(std::make_unique<physics_detail::World>()) { g_physics = this; }

PhysicsWorld::~PhysicsWorld() {
  // Declared after the engine, the world goes first: the engine must forget it.
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(*this);
  // Destroyed while g_physics is still set, so Current() stays non-null during the teardown.
  m_world.reset();
  g_physics = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_physics; }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
  return m_world->Raycast(origin, direction, hit, maxDistance);
}

PhysicsStats PhysicsWorld::stats() const { return m_world->stats(); }

void PhysicsWorld::FixedStep(float fixedDeltaTime) { m_world->Step(DecimalSeconds(fixedDeltaTime)); }

void PhysicsWorld::EndOfFrame() { m_world->EndOfFrame(); }

void PhysicsWorld::SceneUnloading() { m_world->SceneUnloading(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) return world->Raycast(origin, direction, hit, maxDistance);
  // Cleared so the caller can't read a stale hit from an earlier cast.
  hit = RaycastHit{};
  return false;
}

}  // namespace engine
