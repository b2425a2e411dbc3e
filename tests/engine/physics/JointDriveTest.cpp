// The drive law of ConfigurableJoint against answers worked out by hand,
// whichever solver carries the joint: a ball joint goes to the chain solver,
// a joint with a locked or limited rotation to Bullet. The drive torque is
// spring * angle error - damper * relative angular velocity, limited to the
// drive's maximum force, and angular limits stop the body at their bounds.
//
// The link: 1 kg, a capsule of radius 0.2 and height 0.5 standing on its
// pivot, so its centre of mass is r = 0.25 m from the joint and gravity's
// moment about the pivot is m g r sin(lean) = 2.4525 sin(lean) N m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using M = ConfigurableJointMotion;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kGravityMoment = 1.0 * 9.81 * 0.25;  // m g r of the link, N m

// How the joint's three rotations move, and so which solver takes it.
struct Axes {
  const char* name;
  M x, y, z;
  float zLimit;  // degrees, when z is limited
  bool onChain;
};

constexpr Axes kBall{"ball joint (chain solver)", M::Free, M::Free, M::Free, 0, true};
constexpr Axes kHinge{"hinge about z (Bullet)", M::Locked, M::Locked, M::Free, 0, false};
constexpr Axes kRollLimited{"roll limited to 90 degrees (Bullet)", M::Free, M::Free, M::Limited, 90, false};
constexpr Axes kEveryPath[] = {kBall, kHinge, kRollLimited};

// The angle solving k (theta - target) = moment * sin(theta) (radians): where
// the spring holds gravity's moment about the pivot.
double LeanUnderGravity(double spring, double target, double moment) {
  double theta = target;
  for (int i = 0; i < 100; ++i) theta = target + moment / spring * std::sin(theta);
  return theta;
}

class JointDriveTest : public PhysicsTest {
 protected:
  // A joint at `go`'s origin to `to` (or the world) at `connectedAnchor`,
  // translation locked, both drives alike.
  ConfigurableJoint& Joint(GameObject& go, const Axes& axes, const JointDrive& drive, Rigidbody* to,
                           const Vector3& connectedAnchor) {
    auto& joint = go.AddComponent<ConfigurableJoint>();
    joint.SetXMotion(M::Locked);
    joint.SetYMotion(M::Locked);
    joint.SetZMotion(M::Locked);
    joint.SetAngularXMotion(axes.x);
    joint.SetAngularYMotion(axes.y);
    joint.SetAngularZMotion(axes.z);
    joint.SetAngularZLimit({axes.zLimit});
    joint.SetConnectedBody(to);
    joint.SetConnectedAnchor(connectedAnchor);
    joint.SetAngularXDrive(drive);
    joint.SetAngularYZDrive(drive);
    return joint;
  }

  // The 1 kg capsule link on a world pivot at (0, 1, 0), turned by `rotation`.
  Rigidbody& Link(GameObject& go, const Quaternion& rotation = IdentityRotation()) {
    go.transform().SetPosition({0, 1, 0});
    go.transform().SetRotation(rotation);
    Rigidbody& rb = Body(go, 1.0f);
    Capsule(go, 0.2f, 0.5f).SetCenter({0, 0.25f, 0});
    return rb;
  }

  void ExpectSolver(const Axes& axes) {
    EXPECT_EQ(physics.stats().chains, axes.onChain ? 1 : 0) << axes.name;
    EXPECT_EQ(physics.stats().bulletJoints, axes.onChain ? 0 : 1) << axes.name;
  }
};

// Lean from upright (degrees), positive toward +x.
double LeanDegrees(const Transform& t) {
  const Vector3 up = t.up();
  return std::copysign(std::acos(std::clamp(static_cast<double>(up.y), -1.0, 1.0)), up.x) * kRadToDeg;
}

struct LeanCase {
  float spring, damper;
};

// Driven to a 45 degree roll under gravity, the link settles where the spring
// holds gravity's moment: k (lean - 45) = m g r sin(lean). Its sag past 45
// degrees is that law's to within 5 %.
TEST_F(JointDriveTest, AStaticLeanUnderGravityMatchesTheSpringLaw) {
  const LeanCase cases[] = {{1000, 100}, {20, 2}};
  for (const Axes& axes : kEveryPath) {
    for (const LeanCase& c : cases) {
      GameObject& go = Object("Link");
      Link(go);
      ConfigurableJoint& joint = Joint(go, axes, {c.spring, c.damper, kInf}, nullptr, {0, 1, 0});
      joint.SetTargetRotation(Euler(0, 0, 45));
      Step(300);
      ExpectSolver(axes);
      const double target = 45.0 / kRadToDeg;
      const double sag = (LeanUnderGravity(c.spring, target, kGravityMoment) - target) * kRadToDeg;
      const double measured = LeanDegrees(go.transform()) - 45.0;
      EXPECT_NEAR(measured, sag, 0.05 * sag) << axes.name << ", spring " << c.spring << ": asked " << 45.0 + sag;
      EXPECT_NEAR(go.transform().position().y, 1.0f, 1e-3) << axes.name;
      DestroyImmediate(go);
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

// Lean from upright (degrees) toward +z.
double PitchLeanDegrees(const Transform& t) {
  const Vector3 up = t.up();
  return std::copysign(std::acos(std::clamp(static_cast<double>(up.y), -1.0, 1.0)), up.z) * kRadToDeg;
}

struct AxisCase {
  Vector3 target;  // Euler degrees
  bool pitch;      // leans toward +z (about x) rather than +x (about z)
  float spring;    // of the drive about that axis
};

// angularXDrive acts about the joint's x axis, angularYZDrive about y and z,
// on both solvers: a soft x drive (spring 20) and a stiff y-z drive (1000)
// sag under gravity by their own laws, 50.41 degrees for a pitch of -45 and
// 45.10 for a roll of 45.
TEST_F(JointDriveTest, EachAxisFollowsItsOwnDrive) {
  const Axes twistLocked{"twist locked (Bullet)", M::Free, M::Locked, M::Free, 0, false};
  const AxisCase cases[] = {{{-45, 0, 0}, true, 20}, {{0, 0, 45}, false, 1000}};
  for (const Axes& axes : {kBall, twistLocked}) {
    for (const AxisCase& c : cases) {
      GameObject& go = Object("Link");
      Link(go);
      ConfigurableJoint& joint = Joint(go, axes, {1000, 100, kInf}, nullptr, {0, 1, 0});
      joint.SetAngularXDrive({20, 2, kInf});
      joint.SetTargetRotation(Euler(c.target));
      Step(300);
      ExpectSolver(axes);
      const double target = 45.0 / kRadToDeg;
      const double sag = (LeanUnderGravity(c.spring, target, kGravityMoment) - target) * kRadToDeg;
      const double lean = c.pitch ? PitchLeanDegrees(go.transform()) : LeanDegrees(go.transform());
      EXPECT_NEAR(lean - 45.0, sag, 0.05 * sag) << axes.name << (c.pitch ? ", pitch" : ", roll");
      DestroyImmediate(go);
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

struct LeverCase {
  float maxForce;
  double droopDegrees;  // worked out by hand
};

// A lever held out level (+x) by a stiff drive against gravity's 2.4525 N m.
// With room to spare (5 N m) it sags by m g r / k = 0.1405 degrees; limited
// to 0.5 N m it droops until gravity's moment is down to the limit,
// m g r cos(droop) = 0.5, at 78.24 degrees. Angular drag settles it; at rest
// the drive's torque is m g r cos(droop).
TEST_F(JointDriveTest, TheMaximumForceLimitsTheDriveTorque) {
  const LeverCase cases[] = {
      {5.0f, 0.0024525 * kRadToDeg},
      {0.5f, std::acos(0.5 / kGravityMoment) * kRadToDeg},
  };
  for (const Axes& axes : kEveryPath) {
    for (const LeverCase& c : cases) {
      GameObject& go = Object("Lever");
      Rigidbody& rb = Link(go, Euler(0, 0, -90));
      rb.SetAngularDrag(20.0f);
      Joint(go, axes, {1000, 100, c.maxForce}, nullptr, {0, 1, 0});
      Step(500);
      ExpectSolver(axes);
      const Vector3 arm = go.transform().up();
      const double droop = std::asin(-static_cast<double>(arm.y)) * kRadToDeg;
      EXPECT_NEAR(droop, c.droopDegrees, 0.05 * c.droopDegrees) << axes.name << ", limit " << c.maxForce;
      const double torque = kGravityMoment * std::cos(droop / kRadToDeg);
      if (c.maxForce < kGravityMoment) {
        EXPECT_NEAR(torque, c.maxForce, 0.05 * c.maxForce) << axes.name;
      }
      EXPECT_NEAR(arm.z, 0.0f, 1e-3) << axes.name;
      DestroyImmediate(go);
    }
  }
}

// A damper alone couples the body to a base spinning at 2 rad/s about z: with
// I dw/dt = -d (w - 2), the ball (I = 0.4 m r^2 = 0.004 kg m^2 about its
// centre, the pivot) reaches 2 (1 - exp(-d t / I)) = 1.264 rad/s after 1 s
// for d = 0.004 N m s.
TEST_F(JointDriveTest, TheDamperActsOnTheRelativeAngularVelocity) {
  for (const Axes& axes : {kBall, kHinge}) {
    GameObject& base = Object("Base", {0, 1, 0});
    Rigidbody& baseBody = Body(base);
    baseBody.SetIsKinematic(true);
    int steps = 0;
    base.AddComponent<FixedHook>(
        [&] { base.transform().SetRotation(Euler(0, 0, 2.0f * kStep * static_cast<float>(++steps) * 57.29578f)); });
    GameObject& ball = Object("Ball", {0, 1, 0});
    Rigidbody& rb = Body(ball, 1.0f, false);
    Sphere(ball, 0.1f);
    Joint(ball, axes, {0, 0.004f, kInf}, &baseBody, {0, 0, 0});
    Step(50);
    ExpectSolver(axes);
    const double expected = 2.0 * (1.0 - std::exp(-1.0));
    EXPECT_NEAR(rb.angularVelocity().z, expected, 0.05 * expected) << axes.name;
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-3) << axes.name;
    DestroyImmediate(ball);
    DestroyImmediate(base);
  }
}

struct LimitCase {
  float spring, damper;
  float roll;  // target, degrees
  bool gravity;
  double lean;  // where it stops, degrees
};

// Rotation about z limited to 20 degrees: a drive asking for 60 either way
// stops at the bound, and a soft spring that gravity would carry to 22.7
// degrees (k (lean - 20) = m g r sin(lean)) stops there too.
TEST_F(JointDriveTest, AnAngularLimitStopsTheDrivenLinkAtItsBound) {
  const Axes limited{"roll limited to 20 degrees (Bullet)", M::Locked, M::Locked, M::Limited, 20, false};
  ASSERT_GT(LeanUnderGravity(20, 20 / kRadToDeg, kGravityMoment) * kRadToDeg, 22.5);
  const LimitCase cases[] = {
      {1000, 100, 60, false, 20},
      {1000, 100, -60, false, -20},
      {20, 2, 20, true, 20},
  };
  for (const LimitCase& c : cases) {
    GameObject& go = Object("Link");
    Rigidbody& rb = Link(go);
    rb.SetUseGravity(c.gravity);
    ConfigurableJoint& joint = Joint(go, limited, {c.spring, c.damper, kInf}, nullptr, {0, 1, 0});
    joint.SetTargetRotation(Euler(0, 0, c.roll));
    Step(300);
    ExpectSolver(limited);
    EXPECT_NEAR(LeanDegrees(go.transform()), c.lean, 0.5) << "target " << c.roll;
    EXPECT_LT(glm::length(rb.angularVelocity()), 1e-2f) << "target " << c.roll;
    DestroyImmediate(go);
  }
}

struct StiffCase {
  int massExponent;  // mass 2^-n kg
  float spring, damper;
};

// On Bullet as on the chain solver, the drive is solved implicitly: a link
// down to 0.5^24 kg on a spring up to 10^7 N m/rad reaches its target without
// blowing up or overshooting, and the pivot holds.
TEST_F(JointDriveTest, ABulletJointsDriveIsStableForLightBodiesAndStiffSprings) {
  const StiffCase cases[] = {{0, 10000, 1000}, {12, 10000, 1000}, {24, 10000, 1000},
                             {24, 1e7f, 1e5f}, {0, 1e7f, 1e3f},    {24, 1e7f, 10}};
  for (const StiffCase& c : cases) {
    GameObject& go = Object("Link");
    Rigidbody& rb = Link(go);
    rb.SetMass(std::ldexp(1.0f, -c.massExponent));
    ConfigurableJoint& joint = Joint(go, kHinge, {c.spring, c.damper, kInf}, nullptr, {0, 1, 0});
    joint.SetTargetRotation(Euler(0, 0, 30));
    const std::string name = "mass 2^-" + std::to_string(c.massExponent) + ", spring " + std::to_string(c.spring);
    double furthest = 0.0;
    for (int i = 0; i < 100; ++i) {
      Step();
      furthest = std::max(furthest, LeanDegrees(go.transform()));
    }
    ExpectSolver(kHinge);
    EXPECT_NEAR(LeanDegrees(go.transform()), 30.0, 0.5) << name;
    EXPECT_LT(glm::length(rb.angularVelocity()), 1e-2f) << name;
    EXPECT_LT(furthest, 31.0) << name << ": no overshoot past the target";
    EXPECT_NEAR(glm::length(go.transform().position() - Vector3(0, 1, 0)), 0.0f, 1e-3) << name;
    DestroyImmediate(go);
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace physics_test
