// Colliders: which body they belong to, centre of mass and inertia from
// their shapes, and changes taking effect before the next step.
#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestEnabledBodyAtOrAbove) {
  GameObject& root = Object("Root");
  Rigidbody& rootBody = Body(root);
  GameObject& middle = Object("Middle", {}, &root.transform());
  Rigidbody& middleBody = Body(middle);
  GameObject& leaf = Object("Leaf", {}, &middle.transform());
  GameObject& loose = Object("Loose");
  struct Case {
    GameObject* object;
    Rigidbody* expected;
  };
  const Case cases[] = {{&root, &rootBody}, {&middle, &middleBody}, {&leaf, &middleBody}, {&loose, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(Sphere(*c.object, 0.1f).attachedRigidbody(), c.expected);
  Step();
  EXPECT_EQ(physics.stats().staticColliders, 1);
  middleBody.SetEnabled(false);
  EXPECT_EQ(leaf.GetComponent<SphereCollider>()->attachedRigidbody(), &rootBody);
  Step();
  EXPECT_EQ(physics.stats().bodies, 1);
  EXPECT_EQ(physics.stats().staticColliders, 1);
  middle.GetComponent<SphereCollider>()->SetIsTrigger(true);  // now rides on the root body
  loose.SetActive(false);
  Step();
  EXPECT_EQ(physics.stats().staticColliders, 0);
  // A body given to a standing static collider's parent takes it along.
  GameObject& post = Object("Post");
  Sphere(Object("Knob", {0, 1, 0}, &post.transform()), 0.1f);
  Step();
  EXPECT_EQ(physics.stats().staticColliders, 1);
  Body(post);
  Step();
  EXPECT_EQ(physics.stats().staticColliders, 0);
  EXPECT_EQ(physics.stats().bodies, 2);
}

// Two balls on children, of radius 1 at x = -2 and radius 2 at x = +1: the
// centre of mass is volume-weighted, (1 * -2 + 8 * 1) / 9 = 2/3.
TEST_F(ColliderTest, CentreOfMassIsTheVolumeWeightedCentreOfTheSolids) {
  GameObject& body = Object("Body", {10, 0, 0});
  Rigidbody& rb = Body(body, 9.0f, false);
  Sphere(Object("Small", {-2, 0, 0}, &body.transform()), 1.0f);
  Sphere(Object("Big", {1, 0, 0}, &body.transform()), 2.0f);
  GameObject& sensor = Object("Sensor", {5, 0, 0}, &body.transform());
  Sphere(sensor, 3.0f).SetIsTrigger(true);  // triggers weigh nothing
  Step();
  EXPECT_NEAR(rb.worldCenterOfMass().x, 10.0f + 2.0f / 3.0f, 1e-5);
  // A push at the centre of mass turns nothing.
  rb.AddForce({0, 100, 0}, ForceMode::Impulse);
  Step(5);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5);
  EXPECT_NEAR(rb.velocity().y, 100.0f / 9.0f, 1e-4);
}

// Balls of radius 1 at x = -1 and radius 2 at x = 0.5, 2 kg in all (2/9 and
// 16/9 kg): the centre is at 1/3, so they sit 4/3 and 1/6 from it:
// I_y = 2/5 (2/9 1 + 16/9 4) + 2/9 (4/3)^2 + 16/9 (1/6)^2.
TEST_F(ColliderTest, InertiaOfACompoundByParallelAxes) {
  GameObject& body = Object("Body");
  Rigidbody& rb = Body(body, 2.0f, false);
  Sphere(Object("Small", {-1, 0, 0}, &body.transform()), 1.0f);
  Sphere(Object("Big", {0.5f, 0, 0}, &body.transform()), 2.0f);
  const double small = 2.0 / 9.0, big = 16.0 / 9.0;
  const double iy = 0.4 * (small * 1 + big * 4) + small * (4.0 / 3.0) * (4.0 / 3.0) + big * (1.0 / 6.0) * (1.0 / 6.0);
  rb.AddTorque({0, 1, 0}, ForceMode::Impulse);
  Step();
  EXPECT_NEAR(rb.angularVelocity().y, 1.0 / iy, 1e-4);
}

TEST_F(ColliderTest, ChangesTakeEffectBeforeTheNextStep) {
  GameObject& ground = Object("Ground", {0, -0.5f, 0});
  BoxCollider& box = Box(ground, {10, 1, 10});
  GameObject& ball = Object("Ball", {0, 0.5f, 0});
  Rigidbody& rb = Body(ball);
  Sphere(ball, 0.5f);
  Step(25);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  box.SetIsTrigger(true);
  Step(25);  // falls through for 0.5 s
  EXPECT_LT(ball.transform().position().y, -0.5f);
  EXPECT_LT(rb.velocity().y, -4.0f);
}

TEST_F(ColliderTest, SizesScaleWithTheObject) {
  GameObject& box = Object("Box", {0, 0, 5});
  box.transform().SetLocalScale({1, 1, 4});
  Box(box, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-5);
}

TEST_F(ColliderTest, BadSizesAreRefused) {
  GameObject& go = Object("Shapes");
  CapsuleCollider& capsule = Capsule(go, 0.25f, 1.0f);
  BoxCollider& box = Box(go, {1, 2, 3});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  capsule.SetRadius(-0.1f);
  capsule.SetHeight(nan);
  capsule.SetDirection(3);
  box.SetSize({1, -2, 3});
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(capsule.radius(), 0.25f);
  EXPECT_EQ(capsule.height(), 1.0f);
  EXPECT_EQ(capsule.direction(), 1);
  EXPECT_EQ(box.size(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace physics_test
