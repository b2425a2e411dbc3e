#pragma once
// A small physics world for tests: the world before the engine (components
// talk to it while the engine tears the scene down), one 0.02 s physics step
// per frame, and helpers that build bodies and colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Records the contact callbacks it receives: "<object> trigger <other object>"
// or "<object> collision <other object>"; a hook may act on each.
struct ContactLog {
  std::vector<std::string> lines;
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += (l == line);
    return n;
  }
};

class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(ContactLog& log) : m_log(log) {}
  std::function<void(Collider&)> onTrigger;
  std::function<void(const Collision&)> onCollision;
  Collision lastCollision;

  void OnTriggerEnter(Collider& other) override {
    m_log.lines.push_back(gameObject().name() + " trigger " + other.gameObject().name());
    if (onTrigger) onTrigger(other);
  }
  void OnCollisionEnter(const Collision& c) override {
    lastCollision = c;
    m_log.lines.push_back(gameObject().name() + " collision " + c.gameObject->name());
    if (onCollision) onCollision(c);
  }

 private:
  ContactLog& m_log;
};

// Runs a function in every FixedUpdate (before the physics step).
class FixedHook : public Component {
 public:
  explicit FixedHook(std::function<void()> f) : m_f(std::move(f)) {}
  void FixedUpdate() override { m_f(); }

 private:
  std::function<void()> m_f;
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr double kH = 0.02;

  PhysicsTest() { engine.AddSystem(physics); }

  // One frame of exactly one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(kH);
  }

  // At a world position, or at a local one under `parent`.
  GameObject& Object(const std::string& name, const Vector3& position = Vector3(0.0f), Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().SetParent(parent, false);
    go.transform().SetLocalPosition(position);
    return go;
  }

  Rigidbody& Body(GameObject& go, float mass = 1.0f, bool gravity = true) {
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetUseGravity(gravity);
    rb.SetAngularDrag(0.0f);
    return rb;
  }

  SphereCollider& Sphere(GameObject& go, float radius) {
    auto& c = go.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    return c;
  }

  BoxCollider& Box(GameObject& go, const Vector3& size, bool trigger = false) {
    auto& c = go.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return c;
  }

  CapsuleCollider& Capsule(GameObject& go, float radius, float height) {
    auto& c = go.AddComponent<CapsuleCollider>();
    c.SetRadius(radius);
    c.SetHeight(height);
    return c;
  }

  ContactRecorder& Recorder(GameObject& go) { return go.AddComponent<ContactRecorder>(contacts); }

  // Written by callbacks, so declared before the engine.
  ContactLog contacts;
  LogCapture log;
  PhysicsWorld physics;
  Engine engine;
};

inline bool IsFinite(const engine::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace physics_test
