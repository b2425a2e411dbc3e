// Ray casts: the first collider hit (triggers included) with its point and
// distance, finite and infinite reach, compound bodies and refused rays.
#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Casts rays at boxes placed by hand and compares the hit with distances worked out from their
// faces, a box's near face being its centre less half its size. No test here calls Step, so every
// query has to see colliders as they were just created, moved or deactivated. Both the world's own
// Raycast and the static Physics::Raycast are used, and they must answer from the same scene.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, FirstHitWithPointAndDistanceTriggersIncluded) {
  GameObject& near = Object("Near", {0, 0, 5});
  BoxCollider& nearBox = Box(near, {1, 1, 1}, true);
  GameObject& far = Object("Far", {0, 0, 10});
  BoxCollider& farBox = Box(far, {1, 1, 1});
  RaycastHit hit;
  // The direction has length 2, yet the distance comes back in world units: 5 - 0.5 = 4.5, not
  // 2.25.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, hit));  // any length of direction
  EXPECT_EQ(hit.collider, &nearBox);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-5);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5);
  // With the nearer box inactive, the same line reaches the far one at 10 - 0.5 = 9.5.
  near.SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &farBox);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-5);
}

// Any ray type with origin and direction will do (the camera's, say).
TEST_F(RaycastTest, TakesARayWithOriginAndDirection) {
  struct CameraRay {
    Vector3 origin;
    Vector3 direction;
  };
  Box(Object("Box", {3, 0, 0}), {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(CameraRay{{0, 0, 0}, {1, 0, 0}}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5);
}

TEST_F(RaycastTest, MaxDistanceLimitsAndInfinityReachesFar) {
  GameObject& box = Object("Box", {0, 0, 5});
  Box(box, {1, 1, 1});
  GameObject& distant = Object("Distant", {0, 1e6f, 0});
  Box(distant, {2, 2, 2});
  RaycastHit hit;
  // The near face is at 4.5, so a reach of 4.4 falls just short and 4.6 just gets there.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 1, 0}, hit, kInf));
  // Floats near 1e6 are 0.0625 apart, so the tolerance leaves room for one rounding step.
  EXPECT_NEAR(hit.distance, 1e6f - 1.0f, 0.1f);
}

TEST_F(RaycastTest, CompoundBodyReportsTheColliderHit) {
  GameObject& cart = Object("Cart", {0, 0, 5});
  Rigidbody& rb = Body(cart, 1.0f, false);
  GameObject& left = Object("Left", {-1, 0, 0}, &cart.transform());
  Box(left, {0.5f, 0.5f, 0.5f});
  GameObject& right = Object("Right", {1, 0, 0}, &cart.transform());
  BoxCollider& rightBox = Box(right, {0.5f, 0.5f, 0.5f});
  RaycastHit hit;
  // Right's local x of 1 is also its world x, so this ray misses Left and meets Right at 5 - 0.25
  // = 4.75. The hit names the child's collider but the parent's body.
  ASSERT_TRUE(physics.Raycast({1, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &rightBox);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-5);
}

TEST_F(RaycastTest, AChangedColliderIsSeenWithoutAStep) {
  GameObject& box = Object("Box", {0, 0, 5});
  BoxCollider& c = Box(box, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  c.SetSize({1, 1, 3});
  box.transform().SetPosition({0, 0, 6});
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
}

TEST_F(RaycastTest, BadRaysAreRefused) {
  Box(Object("Box", {0, 0, 5}), {1, 1, 1});
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({kNaN, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, kNaN));
  // The log is not cleared between calls, so four lines means one for each refused ray.
  EXPECT_EQ(log.Lines().size(), 4u);
}

}  // namespace
}  // namespace physics_test
