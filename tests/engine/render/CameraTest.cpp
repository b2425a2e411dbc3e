// The camera component: which one is main, rays through screen points on the
// Screen's size, the aspect following the screen, and refused bad values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine::test {
namespace {

class CameraTest : public SceneTest {};

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  struct Case {
    const char* what;
    bool tagB;
    bool disableA;
    bool deactivateB;
    const char* expected;  // nullptr: no main camera
  };
  // A is made before B, so it wins whenever tags do not decide. A tag on an inactive camera does
  // not count, which is why the fourth row falls back to A.
  const Case cases[] = {
      {"no tags: first enabled", false, false, false, "A"},
      {"tagged wins over earlier", true, false, false, "B"},
      {"first disabled", false, true, false, "B"},
      {"tagged but inactive", true, false, true, "A"},
      {"none left", false, true, true, nullptr},
  };
  for (const Case& c : cases) {
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    b.SetTaggedMain(c.tagB);
    if (c.disableA) a.SetEnabled(false);
    if (c.deactivateB) b.gameObject().SetActive(false);
    const Camera* main = Camera::main();
    if (c.expected == nullptr) {
      EXPECT_EQ(main, nullptr) << c.what;
    } else {
      // The check is fatal because the next line reads through the pointer.
      ASSERT_NE(main, nullptr) << c.what;
      EXPECT_EQ(main->gameObject().name(), c.expected) << c.what;
    }
    // The camera list outlives a round, so a leftover A would come first in the next row and
    // change its result.
    DestroyImmediate(a.gameObject());
    DestroyImmediate(b.gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed cameras leave the list: " << c.what;
  }
}

TEST_F(CameraTest, RaysGoThroughScreenPointsOfTheScreenSize) {
  Screen::SetSize(1080, 1920);
  Camera& camera = MakeCamera("Eye", {1, 2, 3});
  camera.transform().SetRotation(Euler(0, 90, 0));  // looking along +x
  camera.SetFieldOfView(90.0f);
  const Ray centre = camera.ScreenPointToRay({540, 960});
  EXPECT_NEAR(centre.direction.x, 1.0f, 1e-5f);
  EXPECT_NEAR(centre.direction.y, 0.0f, 1e-5f);
  // The top edge's centre is 45 degrees up with a 90 degree vertical field of view.
  const Ray top = camera.ScreenPointToRay({540, 1920});
  // The camera looks along +x, so the elevation is the angle of y over x.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.x) * kRad2Deg, 45.0f, 1e-3f);
  // The same point is the top only on a screen of that height.
  Screen::SetSize(1080, 3840);
  // With the height doubled to 3840, y = 1920 is the middle of the screen, so the ray runs level
  // instead of 45 degrees up.
  EXPECT_NEAR(camera.ScreenPointToRay({540, 1920}).direction.y, 0.0f, 1e-5f);
  // The centre ray was made at the old size, but it runs straight ahead of an unmoved camera, so
  // its points land at the middle of the new screen, (540, 1920).
  const Vector3 back = camera.WorldToScreenPoint(centre.GetPoint(10.0f));
  EXPECT_NEAR(back.x, 540.0f, 1e-2f);
  EXPECT_NEAR(back.y, 1920.0f, 1e-2f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSetAndTheTargetWhenDrawing) {
  Screen::SetSize(1080, 1920);
  Camera& camera = MakeCamera("Eye");
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
  // Without a set aspect, Params takes it from the size passed in, 800 / 400 = 2, and not from the
  // screen. Once SetAspect has been called, its value wins in both places.
  EXPECT_FLOAT_EQ(camera.Params({800, 400}).aspect, 2.0f);
  camera.SetAspect(1.5f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.5f);
  EXPECT_FLOAT_EQ(camera.Params({800, 400}).aspect, 1.5f);
  // After the reset the aspect is read from the screen again, so the size set next shows up as
  // 1000 / 1000 = 1.
  camera.ResetAspect();
  Screen::SetSize(1000, 1000);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
}

TEST_F(CameraTest, BadValuesAreRefusedWithOneLineEach) {
  Camera& camera = MakeCamera("Eye");
  camera.SetFieldOfView(180.0f);
  camera.SetFieldOfView(std::nanf(""));
  camera.SetNearClipPlane(0.0f);
  // The near plane is still 0.3 because the 0 above was refused. Had it been accepted, 0.1 would
  // lie beyond it and this call would log nothing.
  camera.SetFarClipPlane(0.1f);  // behind the near plane
  camera.SetAspect(-1.0f);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Camera 'Eye': field of view 180.000000 is not usable; kept the old value",
                             "Camera 'Eye': field of view nan is not usable; kept the old value",
                             "Camera 'Eye': near plane 0.000000 is not usable; kept the old value",
                             "Camera 'Eye': far plane 0.100000 is not usable; kept the old value",
                             "Camera 'Eye': aspect -1.000000 is not usable; kept the old value",
                         }));
  // These are the camera's defaults, and they still hold because the calls above were refused.
  EXPECT_FLOAT_EQ(camera.fieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(camera.nearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(camera.farClipPlane(), 1000.0f);
  camera.SetDepthTextureMode(DepthTextureMode::Depth);
  EXPECT_EQ(camera.depthTextureMode(), DepthTextureMode::Depth);
}

}  // namespace
}  // namespace engine::test
