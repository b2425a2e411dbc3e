// Rigid bodies on Bullet against answers worked out by hand: drag, the four
// force modes, gravity, kinematic bodies that follow their transforms and
// push, poses written back through parents, teleports, deactivation, and
// refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kG = 9.81;

class RigidbodyTest : public PhysicsTest {};

// Each step v <- v / (1 + drag dt) + (F/m + g) dt: coasting, v0 / (1 + drag dt)^n;
// pushed by a constant force, toward the terminal speed F / (m drag).
TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
  for (const float drag : {0.0f, 0.5f, 2.0f, 10.0f}) {
    GameObject& go = Object("Ball");
    Rigidbody& rb = Body(go, 2.0f, false);
    Sphere(go, 0.5f);
    rb.SetDrag(drag);
    rb.SetVelocity({10.0f, 0.0f, 0.0f});
    Step(5);
    EXPECT_NEAR(rb.velocity().x, 10.0 / std::pow(1.0 + drag * kH, 5), 1e-5) << "drag " << drag;
    double v = 0.0;  // the same law by hand, with 4 N along z
    for (int i = 0; i < 5; ++i) {
      rb.AddForce({0, 0, 4});
      Step();
      v = v / (1.0 + drag * kH) + 4.0 / 2.0 * kH;
    }
    EXPECT_NEAR(rb.velocity().z, v, 1e-5) << "drag " << drag;
    DestroyImmediate(go);
  }
}

struct ModeCase {
  ForceMode mode;
  float linear;   // expected dv for (4, 0, 0) on 2 kg
  float angular;  // expected dw for (0, 1, 0) on a 2 kg ball of radius 0.5 (I = 0.2)
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityByHandWorkedAmounts) {
  const ModeCase cases[] = {
      {ForceMode::Force, 4.0f * 0.02f / 2.0f, 1.0f * 0.02f / 0.2f},
      {ForceMode::Acceleration, 4.0f * 0.02f, 1.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 2.0f, 1.0f / 0.2f},
      {ForceMode::VelocityChange, 4.0f, 1.0f},
  };
  for (const ModeCase& c : cases) {
    GameObject& go = Object("Ball");
    Rigidbody& rb = Body(go, 2.0f, false);
    Sphere(go, 0.5f);
    rb.AddForce({4.0f, 0.0f, 0.0f}, c.mode);
    rb.AddTorque({0.0f, 1.0f, 0.0f}, c.mode);
    Step();
    EXPECT_NEAR(rb.velocity().x, c.linear, 1e-5) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb.angularVelocity().y, c.angular, 1e-4) << static_cast<int>(c.mode);
    // Semi-implicit Euler: the new velocity moves the body this step.
    EXPECT_NEAR(go.transform().position().x, c.linear * 0.02f, 1e-6);
    Step();  // forces act for one step only
    EXPECT_NEAR(rb.velocity().x, c.linear, 1e-5);
    DestroyImmediate(go);
  }
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
  GameObject& falling = Object("Falling", {0, 10, 0});
  Rigidbody& a = Body(falling);
  Sphere(falling, 0.5f);
  GameObject& floating = Object("Floating", {5, 10, 0});
  Rigidbody& b = Body(floating, 1.0f, false);
  Sphere(floating, 0.5f);
  Step(10);
  EXPECT_NEAR(a.velocity().y, -kG * 10 * kH, 1e-5);
  EXPECT_NEAR(falling.transform().position().y, 10.0 - kG * kH * kH * 55, 1e-5);  // sum of 1..10 steps
  EXPECT_EQ(b.velocity(), Vector3(0.0f));
  EXPECT_EQ(floating.transform().position(), Vector3(5, 10, 0));
}

// A kinematic box moved at 5 m/s (by its own transform, or by its parent's)
// runs into a resting ball: the inelastic contact leaves the ball moving
// with the box.
TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
  for (const bool byParent : {false, true}) {
    GameObject& carrier = Object("Carrier");
    GameObject& pusher = Object("Pusher", {0, 0, 0}, byParent ? &carrier.transform() : nullptr);
    Rigidbody& kinematic = Body(pusher, 1.0f, false);
    kinematic.SetIsKinematic(true);
    Box(pusher, {1, 1, 1});
    GameObject& ball = Object("Ball", {2, 0, 0});
    Rigidbody& rb = Body(ball, 1.0f, false);
    Sphere(ball, 0.5f);
    Transform& moved = byParent ? carrier.transform() : pusher.transform();
    int steps = 0;
    carrier.AddComponent<FixedHook>([&] { moved.SetPosition({5.0f * kStep * static_cast<float>(++steps), 0, 0}); });
    Step(50);
    EXPECT_NEAR(kinematic.velocity().x, 5.0f, 1e-4) << byParent;
    EXPECT_NEAR(pusher.transform().position().x, 5.0f, 1e-5);
    EXPECT_NEAR(rb.velocity().x, 5.0f, 0.25f) << byParent;
    EXPECT_GT(ball.transform().position().x, 5.0f + 0.9f) << "the ball stays ahead of the box";
    DestroyImmediate(carrier);
    if (!byParent) DestroyImmediate(pusher);
    DestroyImmediate(ball);
  }
}

// The parent is turned a quarter about z, so the fall along world -y shows
// up in the child's local x: local = Rz(-90) (world - parent).
TEST_F(RigidbodyTest, DynamicPoseIsWrittenBackThroughParents) {
  GameObject& parent = Object("Parent", {10, 0, 0});
  parent.transform().SetRotation(Euler(0, 0, 90));
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({5, 0, 0});
  ASSERT_NEAR(child.transform().position().y, 5.0f, 1e-5);
  Body(child);
  Sphere(child, 0.5f);
  Step(10);
  const double fallen = 5.0 - kG * kH * kH * 55;
  const Vector3 world = child.transform().position();
  EXPECT_NEAR(world.x, 10.0f, 1e-4);
  EXPECT_NEAR(world.y, fallen, 1e-4);
  const Vector3 local = child.transform().localPosition();
  EXPECT_NEAR(local.x, fallen, 1e-4);
  EXPECT_NEAR(local.y, 0.0f, 1e-4);
  EXPECT_EQ(parent.transform().position(), Vector3(10, 0, 0));
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsAndKeepsVelocity) {
  GameObject& go = Object("Ball");
  Rigidbody& rb = Body(go, 1.0f, false);
  Sphere(go, 0.5f);
  rb.SetVelocity({3, 0, 0});
  Step(5);
  EXPECT_NEAR(go.transform().position().x, 0.3f, 1e-5);
  go.transform().SetPosition({20, 1, 0});
  Step();
  EXPECT_NEAR(go.transform().position().x, 20.06f, 1e-4);
  EXPECT_NEAR(go.transform().position().y, 1.0f, 1e-6);
  EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5);
}

TEST_F(RigidbodyTest, DeactivationRemovesTheBodyAndReactivationRestartsAtRest) {
  GameObject& go = Object("Ball", {0, 5, 0});
  Rigidbody& rb = Body(go);
  Sphere(go, 0.5f);
  Step(10);
  ASSERT_LT(rb.velocity().y, -1.0f);
  EXPECT_EQ(physics.stats().bodies, 1);
  go.SetActive(false);
  EXPECT_EQ(physics.stats().bodies, 0);
  const Vector3 before = go.transform().position();
  Step(10);
  EXPECT_EQ(go.transform().position(), before);
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
  go.transform().SetPosition({0, 10, 0});
  go.SetActive(true);
  EXPECT_EQ(physics.stats().bodies, 1);
  EXPECT_EQ(rb.velocity(), Vector3(0.0f));
  Step();
  EXPECT_NEAR(rb.velocity().y, -kG * kH, 1e-5);
  EXPECT_NEAR(go.transform().position().y, 10.0 - kG * kH * kH, 1e-5);
}

TEST_F(RigidbodyTest, MaxAngularVelocityClampsSpin) {
  GameObject& go = Object("Ball");
  Rigidbody& rb = Body(go, 1.0f, false);
  Sphere(go, 0.5f);
  rb.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb.angularVelocity().y, 7.0f, 1e-4);  // the default limit
  rb.SetMaxAngularVelocity(50.0f);
  rb.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb.angularVelocity().y, 50.0f, 1e-3);
}

// A 0.1 m ball at 200 m/s moves 4 m a step: without continuous detection it
// jumps over a 0.2 m wall, with it the wall stops it.
TEST_F(RigidbodyTest, ContinuousDetectionStopsFastBodiesAtThinWalls) {
  GameObject& wall = Object("Wall", {0, 0, 10});
  Box(wall, {10, 10, 0.2f});
  for (const CollisionDetectionMode mode :
       {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous,
        CollisionDetectionMode::ContinuousSpeculative}) {
    GameObject& ball = Object("Ball", {0, 0, 0.5f});
    Rigidbody& rb = Body(ball, 1.0f, false);
    Sphere(ball, 0.1f);
    rb.SetCollisionDetectionMode(mode);
    rb.SetVelocity({0, 0, 200});
    Step(5);
    const bool stopped = ball.transform().position().z < 10.0f;
    EXPECT_EQ(stopped, mode != CollisionDetectionMode::Discrete) << static_cast<int>(mode);
    DestroyImmediate(ball);
  }
}

// A capsule lying on a static box, rolling at the spin limit or slowly: the
// road's rolling resistance brings it to rest within 8 s (Bullet alone would
// make it roll ever faster), and it never sinks into the box.
TEST_F(RigidbodyTest, ACapsuleRollingOnAStaticBoxComesToRest) {
  GameObject& floor = Object("Floor", {0, -0.5f, 0});
  Box(floor, {200, 1, 200});
  for (const float spin : {7.0f, 0.5f}) {
    GameObject& go = Object("Capsule", {0, 0.25f, 0});
    go.transform().SetRotation(Euler(0, 0, 90));  // lying along x
    Rigidbody& rb = Body(go);
    Capsule(go, 0.25f, 1.0f);
    rb.SetAngularVelocity({spin, 0, 0});
    rb.SetVelocity({0, 0, 0.25f * spin});  // rolling without slipping
    float lowest = 1.0f;
    for (int i = 0; i < 400; ++i) {
      Step();
      lowest = std::min(lowest, go.transform().position().y);
    }
    EXPECT_LT(glm::length(rb.angularVelocity()), 0.01f) << spin;
    EXPECT_LT(glm::length(rb.velocity()), 0.01f) << spin;
    EXPECT_GT(lowest, 0.24f) << spin;
    DestroyImmediate(go);
  }
}

// Each bad value: one log line, nothing changed, nothing non-finite inside.
TEST_F(RigidbodyTest, BadInputIsRefusedWithOneLogLine) {
  GameObject& go = Object("Ball", {0, 1, 0});
  Rigidbody& rb = Body(go, 2.0f);
  SphereCollider& sphere = Sphere(go, 0.5f);
  rb.SetDrag(1.0f);
  const std::function<void()> calls[] = {
      [&] { rb.SetMass(-1.0f); },
      [&] { rb.SetMass(0.0f); },
      [&] { rb.SetMass(kNaN); },
      [&] { rb.SetDrag(-0.5f); },
      [&] { rb.SetAngularDrag(kInf); },
      [&] { rb.SetMaxAngularVelocity(kNaN); },
      [&] { rb.AddForce({kNaN, 0, 0}); },
      [&] { rb.AddTorque({0, kInf, 0}, ForceMode::Impulse); },
      [&] { rb.SetVelocity({0, kNaN, 0}); },
      [&] { rb.SetAngularVelocity({kInf, 0, 0}); },
      [&] { sphere.SetRadius(-1.0f); },
      [&] { sphere.SetCenter({kNaN, 0, 0}); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    log.Clear();
    calls[i]();
    EXPECT_EQ(log.Lines().size(), 1u) << "call " << i;
  }
  EXPECT_EQ(log.Lines().back(), "Collider.SetCenter on \"Ball\": refused (NaN, 0, 0) (needs finite components)");
  EXPECT_EQ(rb.mass(), 2.0f);
  EXPECT_EQ(rb.drag(), 1.0f);
  EXPECT_EQ(rb.maxAngularVelocity(), 7.0f);
  EXPECT_EQ(sphere.radius(), 0.5f);
  EXPECT_EQ(sphere.center(), Vector3(0.0f));
  Step();
  EXPECT_TRUE(IsFinite(go.transform().position()));
  EXPECT_EQ(rb.angularVelocity(), Vector3(0.0f));
  EXPECT_NEAR(rb.velocity().y, -kG * kH, 1e-5);  // from rest: drag first, then gravity
}

}  // namespace
}  // namespace physics_test
