#pragma once
// A small physics world for tests: the headless game's engine assembly
// (its world declared before its engine, so components can talk to it while
// the engine tears the scene down) at 50 frames per second, so each frame
// holds exactly one 0.02 s physics step, and helpers that build bodies and
// colliders.
#include <gtest/gtest.h>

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
#include "tests/support/HeadlessGame.h"
#include "tests/support/Journal.h"
#include "tests/support/VectorMath.h"

namespace physics_test {

using namespace engine;
using test_support::IsFinite;

// The contact callbacks received, "<object> trigger <other object>" or
// "<object> collision <other object>" (see ContactRecorder).
using ContactLog = test_support::Journal;

// Records the contact callbacks it receives; a hook may act on each.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(ContactLog& log) : m_log(log) {}
  std::function<void(Collider&)> onTrigger;
  std::function<void(const Collision&)> onCollision;
  Collision lastCollision;

  void OnTriggerEnter(Collider& other) override {
    m_log.Add(gameObject().name() + " trigger " + other.gameObject().name());
    if (onTrigger) onTrigger(other);
  }
  void OnCollisionEnter(const Collision& c) override {
    lastCollision = c;
    m_log.Add(gameObject().name() + " collision " + c.gameObject->name());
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
  static constexpr int kFrameRate = 50;  // 1 / kH: one physics step a frame

  static AssemblySettings OneStepAFrame() {
    AssemblySettings s;
    s.targetFrameRate = kFrameRate;
    return s;
  }

  // Frames of exactly one physics step each.
  void Step(int steps = 1) { game.Step(steps); }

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
  test_support::HeadlessGame game{OneStepAFrame()};
  LogCapture& log = game.log();
  PhysicsWorld& physics = *game.assembly().physics();
  Engine& engine = game.engine();
};

}  // namespace physics_test
