// Trigger and solid contact callbacks: exactly one enter per overlap start,
// several at once, destruction inside a callback, the other party's collider
// and body, deactivation ending a pair, and receivers on the body's object.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/ExpectedLines.h"

namespace physics_test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // A kinematic capsule moved along x to `path(step)` every FixedUpdate.
  GameObject& Mover(const std::string& name, std::function<Vector3(int)> path) {
    GameObject& go = Object(name, path(0));
    Body(go, 1.0f, false).SetIsKinematic(true);
    Capsule(go, 0.25f, 1.0f);
    Recorder(go);
    auto step = std::make_shared<int>(0);
    go.AddComponent<FixedHook>([&go, step, path] { go.transform().SetPosition(path(++*step)); });
    return go;
  }
};

// 10 m/s through a 1 m gate and back again: one enter each way, on both sides.
TEST_F(ContactTest, TriggerEntersOncePerOverlapStart) {
  GameObject& gate = Object("Gate", {5, 0, 0});
  Box(gate, {1, 2, 2}, true);
  Recorder(gate);
  Mover("Link", [](int s) {
    const float x = 0.2f * static_cast<float>(s);
    return Vector3(x <= 10.0f ? x : 20.0f - x, 0, 0);
  });
  Step(50);  // out to x = 10
  EXPECT_EQ(contacts.Count("Gate trigger Link"), 1u);
  EXPECT_EQ(contacts.Count("Link trigger Gate"), 1u);
  Step(50);  // back to x = 0
  EXPECT_EQ(contacts.Count("Gate trigger Link"), 2u);
  EXPECT_EQ(contacts.Count("Link trigger Gate"), 2u);
  EXPECT_EQ(contacts.lines.size(), 4u);
}

TEST_F(ContactTest, SeveralBodiesEnteringInOneStepEachReportOnce) {
  GameObject& wall = Object("Wall", {2, 0, 0});
  Box(wall, {0.5f, 10, 1}, true);
  Recorder(wall);
  for (int i = 0; i < 4; ++i) {
    const float y = static_cast<float>(i);
    Mover("Link" + std::to_string(i), [y](int s) { return Vector3(0.1f * static_cast<float>(s), y, 0); });
  }
  Step(14);  // front faces at 1.65: not yet inside
  EXPECT_TRUE(contacts.lines.empty());
  Step();  // all four cross x = 1.75 in the same step
  const std::vector<std::string> expected = {
      "Wall trigger Link0", "Link0 trigger Wall", "Wall trigger Link1", "Link1 trigger Wall",
      "Wall trigger Link2", "Link2 trigger Wall", "Wall trigger Link3", "Link3 trigger Wall"};
  EXPECT_EQ(contacts.lines, expected);  // in a fixed order: the gate was made first
  Step(20);
  EXPECT_EQ(contacts.lines.size(), 8u);
}

// The gate destroys whatever enters it: that pair's other side hears
// nothing, the other pairs of the step are still delivered.
TEST_F(ContactTest, ObjectDestroyedInsideTheCallbackEndsOnlyItsPair) {
  for (const bool immediate : {true, false}) {
    contacts.lines.clear();
    GameObject& gate = Object("Gate", {2, 0, 0});
    Box(gate, {0.5f, 10, 1}, true);
    Recorder(gate).onTrigger = [immediate](Collider& other) {
      if (other.gameObject().name() == "A") {
        if (immediate) {
          DestroyImmediate(other.gameObject());
        } else {
          Destroy(other.gameObject());
        }
      }
    };
    Mover("A", [](int s) { return Vector3(0.1f * static_cast<float>(s), 0, 0); });
    Mover("B", [](int s) { return Vector3(0.1f * static_cast<float>(s), 3, 0); });
    Step(15);
    std::vector<std::string> expected = {"Gate trigger A", "Gate trigger B", "B trigger Gate"};
    if (!immediate) expected.insert(expected.begin() + 1, "A trigger Gate");  // still alive until the frame ends
    EXPECT_EQ(contacts.lines, expected) << immediate;
    EXPECT_EQ(Find("A"), nullptr);
    Step(5);
    EXPECT_EQ(contacts.lines.size(), expected.size());
    DestroyImmediate(gate);
    DestroyImmediate(*Find("B"));
  }
}

// A trigger callback that reaches through a stale handle is abandoned with
// one line; the rest of the step's deliveries and the game go on.
TEST_F(ContactTest, ACallbackReachingThroughAStaleHandleIsAbandoned) {
  GameObject& gone = Object("Gone");
  const Ref<Transform> stale = &gone.transform();
  DestroyImmediate(gone);
  const std::string line =
      "Stale handle: ContactRecorder on \"Gate\" in OnTriggerEnter reached through a stale Ref<Transform>; the "
      "callback was abandoned";
  const test::ExpectedLines expected({line, line});
  GameObject& gate = Object("Gate", {2, 0, 0});
  Box(gate, {0.5f, 10, 1}, true);
  Recorder(gate).onTrigger = [stale](Collider&) { stale->SetPosition(Vector3(1.0f)); };
  GameObject& a = Mover("A", [](int s) { return Vector3(0.1f * static_cast<float>(s), 0, 0); });
  Mover("B", [](int s) { return Vector3(0.1f * static_cast<float>(s), 3, 0); });
  Step(15);
  EXPECT_EQ(contacts.lines, (std::vector<std::string>{"Gate trigger A", "A trigger Gate", "Gate trigger B", "B trigger Gate"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{line, line}));
  Step(5);
  EXPECT_NEAR(a.transform().position().x, 2.0f, 1e-4f);
}

TEST_F(ContactTest, SolidContactReportsTheOtherColliderAndBodyOnce) {
  GameObject& ground = Object("Ground", {0, -0.5f, 0});
  BoxCollider& groundBox = Box(ground, {10, 1, 10});
  ContactRecorder& groundLog = Recorder(ground);
  GameObject& ball = Object("Ball", {0, 1, 0});
  Rigidbody& rb = Body(ball);
  SphereCollider& sphere = Sphere(ball, 0.5f);
  ContactRecorder& ballLog = Recorder(ball);
  Step(150);  // falls 0.5 m, then rests for most of 3 s
  EXPECT_EQ(contacts.Count("Ground collision Ball"), 1u);
  EXPECT_EQ(contacts.Count("Ball collision Ground"), 1u);
  EXPECT_EQ(contacts.lines.size(), 2u);
  EXPECT_EQ(ballLog.lastCollision.collider, &groundBox);
  EXPECT_EQ(ballLog.lastCollision.rigidbody, nullptr);
  EXPECT_EQ(ballLog.lastCollision.thisCollider, &sphere);
  EXPECT_NEAR(ballLog.lastCollision.normal.y, 1.0f, 1e-3);  // from the ground toward the ball
  EXPECT_EQ(groundLog.lastCollision.collider, &sphere);
  EXPECT_EQ(groundLog.lastCollision.rigidbody, &rb);
  EXPECT_NEAR(groundLog.lastCollision.normal.y, -1.0f, 1e-3);
  // The ball came down at sqrt(2 g 0.5) = 3.1 m/s (to within a step of gravity).
  EXPECT_NEAR(groundLog.lastCollision.relativeVelocity.y, -3.13f, 0.2f);
  EXPECT_NEAR(ballLog.lastCollision.relativeVelocity.y, 3.13f, 0.2f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, DeactivationEndsAPairAndReactivationStartsANewOne) {
  GameObject& ground = Object("Ground", {0, -0.5f, 0});
  Box(ground, {10, 1, 10});
  GameObject& ball = Object("Ball", {0, 0.5f, 0});
  Body(ball);
  Sphere(ball, 0.5f);
  Recorder(ball);
  Step(20);
  ASSERT_EQ(contacts.Count("Ball collision Ground"), 1u);
  ball.SetActive(false);
  Step(5);
  ball.SetActive(true);
  Step(20);
  EXPECT_EQ(contacts.Count("Ball collision Ground"), 2u);
}

// A collider on a child of a body: the child's and the body's components both hear.
TEST_F(ContactTest, TheBodysObjectHearsOfItsChildsContacts) {
  GameObject& gate = Object("Gate", {2, 0, 0});
  Box(gate, {0.5f, 10, 1}, true);
  Recorder(gate);
  GameObject& cart = Object("Cart");
  Body(cart, 1.0f, false).SetIsKinematic(true);
  Recorder(cart);
  GameObject& bumper = Object("Bumper", {0.5f, 0, 0}, &cart.transform());
  Box(bumper, {0.2f, 0.2f, 0.2f});
  Recorder(bumper);
  int steps = 0;
  cart.AddComponent<FixedHook>([&] { cart.transform().SetPosition({0.1f * static_cast<float>(++steps), 0, 0}); });
  Step(20);
  const std::vector<std::string> expected = {"Gate trigger Bumper", "Bumper trigger Gate", "Cart trigger Gate"};
  EXPECT_EQ(contacts.lines, expected);
}

TEST_F(ContactTest, DisabledComponentsHearTooInactiveObjectsDoNot) {
  GameObject& gate = Object("Gate", {2, 0, 0});
  Box(gate, {0.5f, 10, 1}, true);
  Recorder(gate).SetEnabled(false);
  GameObject& ghost = Object("Ghost", {2, 3, 0});
  Box(ghost, {0.5f, 0.5f, 1}, true);
  Recorder(ghost);
  ghost.SetActive(false);
  Mover("Link", [](int s) { return Vector3(0.1f * static_cast<float>(s), 0, 0); });
  Mover("High", [](int s) { return Vector3(0.1f * static_cast<float>(s), 3, 0); });
  Step(20);
  const std::vector<std::string> expected = {"Gate trigger Link", "Link trigger Gate", "Gate trigger High",
                                             "High trigger Gate"};
  EXPECT_EQ(contacts.lines, expected);
}

TEST_F(ContactTest, TwoStaticCollidersNeverPair) {
  GameObject& a = Object("A");
  Box(a, {1, 1, 1}, true);
  Recorder(a);
  GameObject& b = Object("B", {0.2f, 0, 0});
  Box(b, {1, 1, 1});
  Recorder(b);
  Step(5);
  EXPECT_TRUE(contacts.lines.empty());
}

}  // namespace
}  // namespace physics_test
