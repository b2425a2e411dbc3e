// Free bodies at rest fall asleep and wake when something awake touches them
// or code moves, pushes or speeds them; kinematic bodies and chain links
// never sleep; and a body that no joint names comes and goes without the
// chains being planned again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kSettleSteps = 150;  // 3 s: a dropped box lands, stops and sleeps after 1 s still

class SleepTest : public PhysicsTest {
 protected:
  // A 1 m box resting on a static floor (its top at y = 0), asleep.
  Rigidbody& RestingBox(const Vector3& at = Vector3(0.0f, 0.5f, 0.0f)) {
    if (!m_floor) {
      m_floor = &Object("Floor", {0, -0.5f, 0});
      Box(*m_floor, {40, 1, 40});
    }
    GameObject& go = Object("Box", at + Vector3(0, 0.2f, 0));
    Rigidbody& rb = Body(go);
    Box(go, Vector3(1.0f));
    Step(kSettleSteps);
    return rb;
  }

  GameObject* m_floor = nullptr;
};

TEST_F(SleepTest, ABodyAtRestFallsAsleepAndStaysPut) {
  Rigidbody& box = RestingBox();
  ASSERT_TRUE(box.IsSleeping());
  EXPECT_EQ(box.velocity(), Vector3(0.0f));
  EXPECT_EQ(box.angularVelocity(), Vector3(0.0f));
  const Vector3 p = box.transform().position();
  const Quaternion q = box.transform().rotation();
  EXPECT_NEAR(p.y, 0.5f, 1e-3f) << "lying on the floor";
  Step(100);
  EXPECT_TRUE(box.IsSleeping());
  EXPECT_EQ(box.transform().position(), p);
  EXPECT_EQ(box.transform().rotation(), q);
}

struct Wake {
  const char* name;
  std::function<void(Rigidbody&)> act;
  bool wakes;
};

TEST_F(SleepTest, CodeThatMovesPushesOrSpeedsABodyWakesIt) {
  const Wake cases[] = {
      {"a velocity", [](Rigidbody& rb) { rb.SetVelocity({0, 0, 2}); }, true},
      {"a zero velocity", [](Rigidbody& rb) { rb.SetVelocity(Vector3(0.0f)); }, false},
      {"a spin", [](Rigidbody& rb) { rb.SetAngularVelocity({0, 3, 0}); }, true},
      {"a force", [](Rigidbody& rb) { rb.AddForce({0, 0, 50}); }, true},
      {"a torque", [](Rigidbody& rb) { rb.AddTorque({0, 20, 0}); }, true},
      {"a move", [](Rigidbody& rb) { rb.transform().SetPosition(rb.transform().position() + Vector3(0, 1, 0)); }, true},
      {"WakeUp", [](Rigidbody& rb) { rb.WakeUp(); }, true},
  };
  for (const Wake& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody& box = RestingBox();
    ASSERT_TRUE(box.IsSleeping());
    c.act(box);
    Step();
    EXPECT_EQ(!box.IsSleeping(), c.wakes);
    DestroyImmediate(box.gameObject());
  }
}

// The box that is set moving slides on, as any body would.
TEST_F(SleepTest, AWokenBodyMovesOnAsIfItHadNeverSlept) {
  Rigidbody& box = RestingBox();
  const float z = box.transform().position().z;
  box.SetVelocity({0, 0, 2});
  Step(5);
  EXPECT_GT(box.transform().position().z, z + 0.1f);
  EXPECT_GT(box.velocity().z, 1.0f);
}

// A kinematic box that comes up to the sleeping one and backs off, again
// and again, stopping 0.15 m short (its bounds, stretched ahead of its
// motion, overlap the sleeper's, with no contact), leaves it asleep; pushing
// into it wakes it and shoves it along.
TEST_F(SleepTest, AKinematicBodyWakesOnlyWhatItTouches) {
  Rigidbody& box = RestingBox();
  GameObject& pusher = Object("Pusher", {0.0f, 0.5f, 2.0f});
  Rigidbody& kinematic = Body(pusher);
  kinematic.SetIsKinematic(true);
  Box(pusher, Vector3(1.0f));
  for (int pass = 0; pass < 4; ++pass) {
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(pass % 2 == 0 ? i : 20 - i) / 20.0f;
      pusher.transform().SetPosition({0.0f, 0.5f, 2.0f - 0.85f * t});
      Step();
      ASSERT_TRUE(box.IsSleeping()) << "pass " << pass << " step " << i;
    }
  }
  const Vector3 before = box.transform().position();
  for (int i = 0; i < 30; ++i) {
    pusher.transform().SetPosition({0.0f, 0.5f, 1.15f - 0.05f * static_cast<float>(i)});
    Step();
  }
  EXPECT_FALSE(box.IsSleeping());
  EXPECT_LT(box.transform().position().z, before.z - 0.3f) << "pushed along -z";
}

// A dynamic ball dropped onto the sleeping box wakes it.
TEST_F(SleepTest, ABodyFallingOnASleepingOneWakesIt) {
  Rigidbody& box = RestingBox();
  GameObject& ball = Object("Ball", {0.0f, 3.0f, 0.0f});
  Body(ball, 5.0f);
  Sphere(ball, 0.3f);
  bool woke = false;
  for (int i = 0; i < 60 && !woke; ++i) {
    Step();
    woke = !box.IsSleeping();
  }
  EXPECT_TRUE(woke);
}

// Kinematic bodies and the links of a chain at rest never sleep.
TEST_F(SleepTest, KinematicBodiesAndChainLinksNeverSleep) {
  GameObject& root = Object("Root");
  Rigidbody& base = Body(root);
  base.SetIsKinematic(true);
  Box(root, Vector3(0.5f));
  GameObject& link = Object("Link", {0, 0.5f, 0});
  Rigidbody& linkBody = Body(link, 0.5f, false);
  Capsule(link, 0.2f, 0.5f).SetCenter({0, 0.25f, 0});
  auto& joint = link.AddComponent<ConfigurableJoint>();
  joint.SetXMotion(ConfigurableJointMotion::Locked);
  joint.SetYMotion(ConfigurableJointMotion::Locked);
  joint.SetZMotion(ConfigurableJointMotion::Locked);
  joint.SetConnectedBody(&base);
  joint.SetConnectedAnchor({0, 0.5f, 0});
  Step(kSettleSteps);
  ASSERT_TRUE(linkBody.isChainLink());
  EXPECT_FALSE(base.IsSleeping());
  EXPECT_FALSE(linkBody.IsSleeping());
}

// Bodies that no joint names (a thrown bullet, a box) come and go without
// a new plan of the chains; one that a joint waits for brings one.
TEST_F(SleepTest, OnlyBodiesAJointNamesPlanTheChainsAgain) {
  GameObject& root = Object("Root");
  Rigidbody& base = Body(root);
  base.SetIsKinematic(true);
  GameObject& link = Object("Link", {0, 0.5f, 0});
  Body(link, 0.5f, false);
  Capsule(link, 0.2f, 0.5f).SetCenter({0, 0.25f, 0});
  auto& joint = link.AddComponent<ConfigurableJoint>();
  joint.SetXMotion(ConfigurableJointMotion::Locked);
  joint.SetYMotion(ConfigurableJointMotion::Locked);
  joint.SetZMotion(ConfigurableJointMotion::Locked);
  joint.SetConnectedBody(&base);
  Step(2);
  const int builds = physics.stats().structureBuilds;
  for (int i = 0; i < 5; ++i) {
    GameObject& shot = Object("Shot" + std::to_string(i), {3, 1, 0});
    Body(shot, 1.0f, false).SetVelocity({0, 0, 5});
    Sphere(shot, 0.2f).SetIsTrigger(true);
    Step();
    DestroyImmediate(shot);
    Step();
  }
  EXPECT_EQ(physics.stats().structureBuilds, builds);
  EXPECT_EQ(physics.stats().chains, 1);
  // The link's joint is turned to a body made later: that one counts.
  GameObject& other = Object("Other", {0, -1, 0});
  Rigidbody& otherBody = Body(other);
  otherBody.SetIsKinematic(true);
  joint.SetConnectedBody(&otherBody);
  Step();
  EXPECT_EQ(physics.stats().structureBuilds, builds + 1);
  DestroyImmediate(other);
  Step();
  EXPECT_EQ(physics.stats().structureBuilds, builds + 2);
}

}  // namespace
}  // namespace physics_test
