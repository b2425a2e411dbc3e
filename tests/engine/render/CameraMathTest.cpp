/*
 * Checks how a camera maps screen points to world rays and back. Directions worked out by hand for
 * a fixed camera come first. After that the projection and view matrices serve as a second route:
 * a point taken along a ray must land on the pixel the ray started from. The last tests cover the
 * depth range and the replacement of bad parameters. They start from the same default camera and
 * change only the fields under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CameraMath.h"
#include "tests/support/ExpectNear.h"

namespace engine::test {
namespace {

// Tangent of half the 60 degree field of view: the half height of the view at distance 1. Times
// kAspect (0.5625) it gives the half width, about 0.325.
constexpr float kTan30 = 0.57735027f;
constexpr float kAspect = 540.0f / 960.0f;
const Vector2 kScreen(540.0f, 960.0f);

constexpr float kTolerance = 1e-5f;
using test_support::ExpectNear;

// The defaults put the eye at the origin looking along +z, which lets the expected directions be
// written down directly.
CameraParams Camera(const Vector3& position = Vector3(0.0f), const Quaternion& rotation = IdentityRotation()) {
  CameraParams c;
  c.position = position;
  c.rotation = rotation;
  c.fieldOfView = 60.0f;
  c.aspect = kAspect;
  c.nearClip = 0.5f;
  c.farClip = 100.0f;
  return c;
}

struct RayCase {
  const char* name;
  Vector2 point;
  Vector3 direction;  // worked out by hand for a 60 degree camera looking along +z
};

class ScreenPointToRayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(ScreenPointToRayTest, MatchesTheHandComputedDirection) {
  const Ray ray = CameraMath::ScreenPointToRay(Camera(), GetParam().point, kScreen);
  ExpectNear(ray.direction, glm::normalize(GetParam().direction), kTolerance);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  // The origin is where the direction meets the near plane (z = near).
  EXPECT_NEAR(ray.origin.z, 0.5f, 1e-5f);
  // Dividing by z moves both vectors to the plane z = 1, where they can be compared. For
  // top_centre the origin is about (0, 0.289, 0.5), which becomes (0, 0.577, 1).
  ExpectNear(ray.origin / ray.origin.z, GetParam().direction / GetParam().direction.z, kTolerance);
}

// The point named quarter lies halfway from the centre to the top right corner: 405 = 270 + 135
// and 720 = 480 + 240. Both tangents are therefore halved, as the mapping is linear in the tangent
// and not in the angle.
INSTANTIATE_TEST_SUITE_P(
    Points, ScreenPointToRayTest,
    ::testing::Values(RayCase{"centre", {270, 480}, {0, 0, 1}},
                      RayCase{"top_centre", {270, 960}, {0, kTan30, 1}},
                      RayCase{"bottom_centre", {270, 0}, {0, -kTan30, 1}},
                      RayCase{"right_centre", {540, 480}, {kTan30 * kAspect, 0, 1}},
                      RayCase{"bottom_left", {0, 0}, {-kTan30 * kAspect, -kTan30, 1}},
                      RayCase{"top_right", {540, 960}, {kTan30 * kAspect, kTan30, 1}},
                      RayCase{"quarter", {405, 720}, {0.5f * kTan30 * kAspect, 0.5f * kTan30, 1}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(CameraMath, TopEdgeRayIsHalfTheFieldOfViewAboveForward) {
  for (float fov : {30.0f, 60.0f, 90.0f}) {
    CameraParams c = Camera();
    c.fieldOfView = fov;
    const Ray ray = CameraMath::ScreenPointToRay(c, {270, 960}, kScreen);
    // The arc cosine gives the angle to forward without a sign, so a ray pointing down would pass
    // this line; the check on y below settles the direction.
    EXPECT_NEAR(std::acos(glm::dot(ray.direction, Vector3(0, 0, 1))) * kRad2Deg, fov * 0.5f, 1e-3f) << fov;
    EXPECT_GT(ray.direction.y, 0.0f) << "screen y grows upward";
  }
}

TEST(CameraMath, RaysFollowTheCameraPose) {
  // Ry(90) turns +z toward +x.
  const CameraParams c = Camera({1, 2, 3}, Euler(0, 90, 0));
  const Ray centre = CameraMath::ScreenPointToRay(c, {270, 480}, kScreen);
  ExpectNear(centre.direction, {1, 0, 0}, kTolerance);
  // The origin lies on the near plane, 0.5 along the turned forward axis: x = 1 + 0.5.
  ExpectNear(centre.origin, {1.5f, 2, 3}, kTolerance);
  const Ray right = CameraMath::ScreenPointToRay(c, {540, 480}, kScreen);
  EXPECT_LT(right.direction.z, 0.0f) << "the camera's right is world -z";
}

TEST(CameraMath, ProjectionAndRayAgreeOnWhereAPointLands) {
  const CameraParams c = Camera({0.5f, 1, -4}, Euler(15, -20, 5));
  // Vectors are columns, so the view matrix on the right acts first and takes the world point into
  // camera space.
  const Matrix4 viewProjection = CameraMath::ProjectionMatrix(c) * CameraMath::ViewMatrix(c);
  for (Vector2 point : {Vector2(10, 20), Vector2(270, 480), Vector2(500, 900), Vector2(100, 800)}) {
    const Ray ray = CameraMath::ScreenPointToRay(c, point, kScreen);
    const Vector4 clip = viewProjection * Vector4(ray.GetPoint(7.0f), 1.0f);
    // Dividing by w gives coordinates in -1..1, which the next lines map to pixels: 0 becomes 270
    // across and 480 up.
    const Vector2 ndc = Vector2(clip) / clip.w;
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * kScreen.x, point.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * kScreen.y, point.y, 0.05f);
    const Vector3 screen = CameraMath::WorldToScreenPoint(c, ray.GetPoint(7.0f), kScreen);
    EXPECT_NEAR(screen.x, point.x, 0.05f);
    EXPECT_NEAR(screen.y, point.y, 0.05f);
  }
}

// The projection is applied without a view matrix, so these points are already in camera space
// with +z forward. The near plane maps to -1 and the far plane to 1, the OpenGL depth range.
TEST(CameraMath, DepthRunsFromNearToFarAlongForward) {
  const CameraParams c = Camera();
  const Matrix4 projection = CameraMath::ProjectionMatrix(c);
  const Vector4 nearPoint = projection * Vector4(0, 0, c.nearClip, 1);
  const Vector4 farPoint = projection * Vector4(0, 0, c.farClip, 1);
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
  const Vector4 behind = projection * Vector4(0, 0, -1, 1);
  EXPECT_LT(behind.w, 0.0f) << "points behind the camera have negative w";
}

TEST(CameraMath, BadValuesAreNamedAndReplacedByDefaults) {
  CameraParams c = Camera();
  EXPECT_EQ(CameraMath::Problem(c), "");
  c.fieldOfView = 0.0f;
  EXPECT_EQ(CameraMath::Problem(c), "field of view 0 is outside (0, 180)");
  EXPECT_EQ(CameraMath::Sanitised(c).fieldOfView, 60.0f);
  // Starting again from a good camera keeps the earlier fault from being the one reported.
  c = Camera();
  c.farClip = 0.1f;
  EXPECT_EQ(CameraMath::Problem(c), "far clip 0.1 is not beyond the near clip");
  EXPECT_GT(CameraMath::Sanitised(c).farClip, c.nearClip);
  c = Camera();
  c.aspect = std::nanf("");
  EXPECT_FALSE(CameraMath::Problem(c).empty());
  // The unrepaired parameters go in on purpose: a NaN aspect must not reach the ray.
  const Ray ray = CameraMath::ScreenPointToRay(c, {270, 480}, kScreen);
  EXPECT_TRUE(std::isfinite(ray.direction.x));
  // A zero screen size gives the forward ray rather than dividing by zero.
  ExpectNear(CameraMath::ScreenPointToRay(Camera(), {3, 4}, {0, 0}).direction, {0, 0, 1}, kTolerance);
}

}  // namespace
}  // namespace engine::test
