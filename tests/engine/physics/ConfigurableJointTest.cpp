// ConfigurableJoint: the rest rotation, the drive's sense and stability for
// very light bodies and stiff springs, removal at the end of the frame,
// joined bodies not colliding, Bullet's locks and limits, refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/VectorMath.h"

namespace physics_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using test_support::AngleDegrees;

class ConfigurableJointTest : public PhysicsTest {
 protected:
  // A capsule link standing on its pivot at `position`, joined to `to` (or
  // the world) at that pivot: a ball joint with both drives.
  ConfigurableJoint& Link(GameObject& go, Rigidbody* to, const Vector3& connectedAnchor, float spring = 10000.0f,
                          float damper = 1000.0f) {
    CapsuleCollider& c = Capsule(go, 0.2f, 0.5f);
    c.SetCenter({0, 0.25f, 0});
    auto& joint = go.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetConnectedBody(to);
    joint.SetConnectedAnchor(connectedAnchor);
    const JointDrive drive{spring, damper, std::numeric_limits<float>::infinity()};
    joint.SetAngularXDrive(drive);
    joint.SetAngularYZDrive(drive);
    return joint;
  }
};

TEST_F(ConfigurableJointTest, RestRotationIsTakenWhenConnectedOrActivated) {
  GameObject& a = Object("A");
  a.transform().SetRotation(Euler(0, 30, 0));
  Rigidbody& ra = Body(a);
  ra.SetIsKinematic(true);
  GameObject& b = Object("B", {0, 1, 0});
  b.transform().SetRotation(Euler(0, 50, 0));
  Body(b, 1.0f, false);
  ConfigurableJoint& joint = Link(b, &ra, {0, 1, 0});
  Step();
  EXPECT_LT(AngleDegrees(joint.restRelativeRotation(), Euler(0, 20, 0)), 0.01);
  b.transform().SetRotation(Euler(0, 80, 0));
  joint.SetConnectedBody(&ra);  // the same body: kept
  Step();
  EXPECT_LT(AngleDegrees(joint.restRelativeRotation(), Euler(0, 20, 0)), 0.01);
  joint.SetConnectedBody(nullptr);  // the world
  Step();
  EXPECT_LT(AngleDegrees(joint.restRelativeRotation(), b.transform().rotation()), 0.01);
  b.transform().SetRotation(Euler(0, 70, 0));
  b.SetActive(false);
  b.SetActive(true);
  Step();
  EXPECT_LT(AngleDegrees(joint.restRelativeRotation(), Euler(0, 70, 0)), 0.01);
}

struct DriveCase {
  float mass;
  float spring;
  float damper;
  Vector3 target;      // Euler degrees
  Vector3 tipSide;     // where the link's top should go
};

// A link on a world pivot driven to (pitch, 0, roll): positive roll bends it
// right (+x), negative pitch forward (+z), for 1 kg down to 0.5^24 kg and
// springs up to 10^7 N m/rad; the relative rotation ends at inverse(target).
TEST_F(ConfigurableJointTest, DriveBendsTowardTheTargetStablyForLightBodiesAndStiffSprings) {
  const float tiny = std::ldexp(1.0f, -24);
  const DriveCase cases[] = {
      {1.0f, 10000, 1000, {0, 0, 30}, {1, 0, 0}},     {std::ldexp(1.0f, -12), 10000, 1000, {0, 0, 30}, {1, 0, 0}},
      {tiny, 10000, 1000, {0, 0, 30}, {1, 0, 0}},     {tiny, 10000, 1000, {-30, 0, 0}, {0, 0, 1}},
      {tiny, 1e7f, 1e5f, {0, 0, -45}, {-1, 0, 0}},    {1.0f, 1e7f, 1e3f, {20, 0, 0}, {0, 0, -1}},
  };
  for (const DriveCase& c : cases) {
    GameObject& go = Object("Link", {0, 1, 0});
    Body(go, c.mass);
    ConfigurableJoint& joint = Link(go, nullptr, {0, 1, 0}, c.spring, c.damper);
    joint.SetTargetRotation(Euler(c.target));
    Step(100);
    const Vector3 up = go.transform().up();
    EXPECT_GT(glm::dot(up, c.tipSide), 0.3f) << c.mass << " " << c.spring;
    EXPECT_LT(AngleDegrees(go.transform().rotation(), glm::inverse(Euler(c.target))), 0.5) << c.mass << " " << c.spring;
    EXPECT_NEAR(go.transform().position().y, 1.0f, 1e-4);  // the pivot holds
    EXPECT_TRUE(IsFinite(go.GetComponent<Rigidbody>()->angularVelocity()));
    DestroyImmediate(go);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConfigurableJointTest, MaximumForceLimitsTheDrive) {
  GameObject& go = Object("Link", {0, 1, 0});
  Body(go, 1.0f, false);
  ConfigurableJoint& joint = Link(go, nullptr, {0, 1, 0});
  joint.SetAngularYZDrive({10000, 1000, 0.001f});
  joint.SetAngularXDrive({10000, 1000, 0.001f});
  joint.SetTargetRotation(Euler(0, 0, 90));
  Step(50);
  // 0.001 N m on ~0.03 kg m^2 for a second turns it by about a degree.
  EXPECT_LT(AngleDegrees(go.transform().rotation(), IdentityRotation()), 3.0);
  EXPECT_GT(AngleDegrees(go.transform().rotation(), IdentityRotation()), 0.1);
}

// Destroy is deferred: the joint holds through the frame's step and is gone
// for the next one, where the body falls freely.
TEST_F(ConfigurableJointTest, RemovingAJointTakesEffectAtTheEndOfTheFrame) {
  GameObject& go = Object("Link", {0, 1, 0});
  Rigidbody& rb = Body(go);
  ConfigurableJoint& joint = Link(go, nullptr, {0, 1, 0});
  Step(10);
  EXPECT_EQ(physics.stats().chains, 1);
  Destroy(joint);
  Step();
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-4);
  EXPECT_EQ(go.GetComponent<ConfigurableJoint>(), nullptr);
  Step();
  EXPECT_EQ(physics.stats().chains, 0);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4);
}

// A joint whose connected body is destroyed holds nothing (it does not
// jump to the world); connecting it to the world again holds it there.
TEST_F(ConfigurableJointTest, AJointWhoseBodyIsDestroyedHoldsNothing) {
  GameObject& base = Object("Base");
  Rigidbody& rb0 = Body(base);
  rb0.SetIsKinematic(true);
  GameObject& go = Object("Link", {0, 0.5f, 0});
  Rigidbody& rb = Body(go);
  ConfigurableJoint& joint = Link(go, &rb0, {0, 0.5f, 0});
  Step(10);
  EXPECT_EQ(physics.stats().chains, 1);
  DestroyImmediate(base);
  Step(10);
  EXPECT_EQ(physics.stats().chains, 0);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-3);
  joint.SetConnectedAnchor(go.transform().position());
  joint.SetConnectedBody(nullptr);
  Step(10);
  EXPECT_EQ(physics.stats().chains, 1);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-3);
}

// Two overlapping balls joined by a welded (Bullet) joint: no contact unless
// the joint allows collision.
TEST_F(ConfigurableJointTest, JoinedBodiesDoNotCollide) {
  for (const bool allow : {false, true}) {
    contacts.lines.clear();
    GameObject& a = Object("A");
    Rigidbody& ra = Body(a, 1.0f, false);
    Sphere(a, 0.5f);
    GameObject& b = Object("B", {0.5f, 0, 0});
    Body(b, 1.0f, false);
    Sphere(b, 0.5f);
    Recorder(b);
    auto& joint = b.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(ConfigurableJointMotion::Locked);
    joint.SetYMotion(ConfigurableJointMotion::Locked);
    joint.SetZMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularXMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint.SetAngularZMotion(ConfigurableJointMotion::Locked);
    joint.SetConnectedBody(&ra);
    joint.SetConnectedAnchor({0.5f, 0, 0});
    joint.SetEnableCollision(allow);
    Step(5);
    EXPECT_EQ(physics.stats().bulletJoints, 1);
    EXPECT_EQ(contacts.Count("B collision A"), allow ? 1u : 0u);
    DestroyImmediate(a);
    DestroyImmediate(b);
  }
}

struct LockCase {
  const char* name;
  ConfigurableJointMotion linear, angular;
  float yAfterOneSecond;  // of a body hanging at y = 0 with gravity
  float tolerance;
};

// Joints the chain solver does not take go to Bullet's six-axis constraint.
TEST_F(ConfigurableJointTest, LockedLimitedAndFreeAxesOnBullet) {
  using M = ConfigurableJointMotion;
  const LockCase cases[] = {
      {"welded", M::Locked, M::Locked, 0.0f, 0.01f},
      {"sliding to a 0.5 m limit", M::Limited, M::Locked, -0.5f, 0.03f},
      {"free", M::Free, M::Locked, -0.5f * 9.81f * 1.02f, 0.1f},  // 1 s of free fall
  };
  for (const LockCase& c : cases) {
    GameObject& go = Object("Body");
    Rigidbody& rb = Body(go);
    Box(go, {0.2f, 0.2f, 0.2f});
    auto& joint = go.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(M::Locked);
    joint.SetZMotion(M::Locked);
    joint.SetYMotion(c.linear);
    joint.SetLinearLimit({0.5f});
    joint.SetAngularXMotion(c.angular);
    joint.SetAngularYMotion(c.angular);
    joint.SetAngularZMotion(c.angular);
    Step(50);
    EXPECT_EQ(physics.stats().bulletJoints, 1) << c.name;
    EXPECT_NEAR(go.transform().position().y, c.yAfterOneSecond, c.tolerance) << c.name;
    EXPECT_NEAR(go.transform().position().x, 0.0f, 0.01f) << c.name;
    EXPECT_TRUE(IsFinite(rb.velocity()));
    DestroyImmediate(go);
  }
}

// Rotation about x limited to [-10, 30] degrees: a spin either way stops there.
TEST_F(ConfigurableJointTest, AngularLimitsHoldInTheEnginesSense) {
  using M = ConfigurableJointMotion;
  for (const float spin : {4.0f, -4.0f}) {
    GameObject& go = Object("Body");
    Rigidbody& rb = Body(go, 1.0f, false);
    Box(go, {0.2f, 0.2f, 0.2f});
    auto& joint = go.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(M::Locked);
    joint.SetYMotion(M::Locked);
    joint.SetZMotion(M::Locked);
    joint.SetAngularXMotion(M::Limited);
    joint.SetAngularYMotion(M::Locked);
    joint.SetAngularZMotion(M::Locked);
    joint.SetLowAngularXLimit({-10});
    joint.SetHighAngularXLimit({30});
    for (int i = 0; i < 50; ++i) {
      rb.AddTorque({spin, 0, 0}, ForceMode::Acceleration);
      Step();
    }
    const float expected = spin > 0 ? 30.0f : -10.0f;
    EXPECT_LT(AngleDegrees(go.transform().rotation(), Euler(expected, 0, 0)), 2.0) << spin;
    DestroyImmediate(go);
  }
}

// A hinge (rotation free about x only) goes to Bullet; its drive turns the
// body to inverse(targetRotation), as the solver's does.
TEST_F(ConfigurableJointTest, ABulletJointsDriveHasTheSameSense) {
  using M = ConfigurableJointMotion;
  for (const float pitch : {30.0f, -20.0f}) {
    GameObject& go = Object("Flap");
    Body(go, 1.0f, false);
    Box(go, {0.2f, 1.0f, 0.2f});
    auto& joint = go.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(M::Locked);
    joint.SetYMotion(M::Locked);
    joint.SetZMotion(M::Locked);
    joint.SetAngularYMotion(M::Locked);
    joint.SetAngularZMotion(M::Locked);
    joint.SetAngularXDrive({100, 10, std::numeric_limits<float>::infinity()});
    joint.SetTargetRotation(Euler(pitch, 0, 0));
    Step(150);
    EXPECT_EQ(physics.stats().bulletJoints, 1);
    EXPECT_LT(AngleDegrees(go.transform().rotation(), Euler(-pitch, 0, 0)), 1.0) << pitch;
    DestroyImmediate(go);
  }
}

TEST_F(ConfigurableJointTest, BadInputIsRefusedWithOneLogLine) {
  GameObject& go = Object("Link");
  Body(go);
  auto& joint = go.AddComponent<ConfigurableJoint>();
  joint.SetAnchor({0, 1, 0});
  joint.SetAngularYZDrive({100, 10, 5});
  joint.SetAnchor({kNaN, 0, 0});
  joint.SetConnectedAnchor({0, std::numeric_limits<float>::infinity(), 0});
  joint.SetTargetRotation(Quaternion(kNaN, 0, 0, 0));
  joint.SetTargetRotation(Quaternion(0, 0, 0, 0));
  joint.SetAngularYZDrive({-1, 10, 5});
  joint.SetAngularXDrive({1, kNaN, 5});
  joint.SetLinearLimit({-1});
  EXPECT_EQ(log.Lines().size(), 7u);
  EXPECT_EQ(joint.anchor(), Vector3(0, 1, 0));
  EXPECT_EQ(joint.connectedAnchor(), Vector3(0.0f));
  EXPECT_EQ(joint.targetRotation(), IdentityRotation());
  EXPECT_EQ(joint.angularYZDrive(), (JointDrive{100, 10, 5}));
  EXPECT_EQ(joint.linearLimit().limit, 0.0f);
}

}  // namespace
}  // namespace physics_test
