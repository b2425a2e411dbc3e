/*
 * Exercises the camera rig that the CameraScene fixture builds afresh for each test: its wiring,
 * its smoothing tween, its targets and its messages when a reference is missing. Tests call the
 * M_Camera methods or add components, then step the engine at 120 frames per second, so a time in
 * seconds times 120 is the number of frames to run. The tweens and the camera placement meet in
 * one shared value, the rig's MoveSmoothTime. Where the log is compared as a whole, an unexpected
 * extra line fails the test as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/visuals/CameraTargetAdjuster.h"
#include "game/visuals/DepthTexture.h"
#include "tests/game/visuals/CameraFixture.h"

using namespace engine;
using namespace game;
using game::test::CameraScene;

namespace {

struct CameraManagerTest : CameraScene {};

TEST_F(CameraManagerTest, TheRigIsBuiltAsTheGameSceneNeedsIt) {
  EXPECT_EQ(M_Camera::I(), cameras);
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_EQ(camera->fieldOfView(), CameraRig::kFieldOfView);
  EXPECT_EQ(rig->_camera, camera) << "the rig takes the camera on its own object";
  EXPECT_EQ(rig->defaultPitch, rig->Pitch);
  EXPECT_EQ(rig->defaultSmoothTime, 0.19f);
  // The adjuster handed the two targets over, foot first, without a snap.
  EXPECT_EQ(cameras->cameraTargetAdjuster->cameraTargets,
            (std::vector<Ref<CameraTarget>>{cameras->cameraTargetDown, cameras->cameraTargetUp}));
  EXPECT_EQ(rig->GetTargets(), (std::vector<Ref<GameObject>>{&cameras->cameraTargetDown->gameObject(),
                                                             &cameras->cameraTargetUp->gameObject()}));
  EXPECT_EQ(rig->MoveSmoothTime, 0.19f);
  engine.Frame();
  EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::Depth);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CameraManagerTest, TheSmoothingTweenWaitsItsDelayAndEndsExactlyOnItsTarget) {
  // The start value must differ from the target of 0.3, or the tween's progress could not be seen.
  rig->MoveSmoothTime = 1.0f;
  // The arguments are target, duration and delay: nothing changes for 0.25 s, then the value runs
  // to 0.3 in 0.5 s.
  cameras->TweenSmoothTime(0.3f, 0.5f, 0.25f);
  engine.RunFrames(30);  // the 0.25 s delay
  EXPECT_EQ(rig->MoveSmoothTime, 1.0f);
  engine.Frame();
  EXPECT_LT(rig->MoveSmoothTime, 1.0f);
  EXPECT_GT(rig->MoveSmoothTime, 0.3f);
  // 30 + 1 + 59 = 90 frames, which is 0.75 s: the delay plus the whole duration. The exact
  // comparison after it requires the last step to land on the target itself, without a rounding
  // remainder.
  engine.RunFrames(59);
  EXPECT_EQ(rig->MoveSmoothTime, 0.3f);
  EXPECT_FALSE(cameras->smoothTimeTween.IsActive());
}

TEST_F(CameraManagerTest, AnEarlierSmoothingTweenIsNotStopped) {
  rig->MoveSmoothTime = 0.0f;
  // This tween lasts 120 frames. The newer one starts at frame 12 and lasts 24, so both write
  // MoveSmoothTime until frame 36, and the older one writes alone up to frame 120 (12 + 24 + 84).
  cameras->TweenSmoothTime(1.0f, 1.0f, 0.0f);
  // The handle is copied because the next call overwrites smoothTimeTween, and the older tween
  // could then no longer be asked whether it runs.
  const Tween first = cameras->smoothTimeTween;
  engine.RunFrames(12);
  cameras->TweenSmoothTime(0.5f, 0.2f, 0.0f);
  EXPECT_TRUE(first.IsActive());
  EXPECT_NE(cameras->smoothTimeTween, first) << "the handle is the newer tween's";
  engine.RunFrames(24);  // the newer one completes
  EXPECT_TRUE(first.IsActive()) << "the earlier one is still running";
  engine.RunFrames(84);
  EXPECT_EQ(rig->MoveSmoothTime, 1.0f) << "and has the last word when it ends";
}

TEST_F(CameraManagerTest, PlacingTheCameraStopsTheSmoothingWhereItStands) {
  rig->MoveSmoothTime = 1.0f;
  cameras->TweenSmoothTime(0.19f, 1.0f, 0.0f);
  // A quarter of the tween's 120 frames, so the value is caught strictly between its two ends.
  engine.RunFrames(30);
  const float reached = rig->MoveSmoothTime;
  ASSERT_LT(reached, 1.0f);
  ASSERT_GT(reached, 0.19f);
  GameObject& mark = MakePoint("mark", {3, 4, -13});
  mark.transform().SetRotation(Euler(10, 20, 0));
  cameras->SetCameraTransform(mark.transform());
  EXPECT_EQ(camera->transform().position(), Vector3(3, 4, -13));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1 and not the components.
  EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), Euler(10, 20, 0))), 1.0f, 1e-6f);
  EXPECT_FALSE(cameras->smoothTimeTween.IsActive());
  // The tween had 90 frames left; running 120 shows that nothing still writes the value.
  engine.RunFrames(120);
  EXPECT_EQ(rig->MoveSmoothTime, reached);
}

TEST_F(CameraManagerTest, TheRigCanBeSwitchedBackOn) {
  rig->SetEnabled(false);
  cameras->EnableFramingRig();
  EXPECT_TRUE(rig->enabled());
}

TEST_F(CameraManagerTest, MissingReferencesAreReportedNotReachedThrough) {
  // With both references cleared, each of the three calls below must log one line and return. The
  // expected lines stand in the order of the calls.
  cameras->framingRig = nullptr;
  cameras->mainCamera = nullptr;
  cameras->TweenSmoothTime(1.0f, 1.0f, 0.0f);
  cameras->EnableFramingRig();
  cameras->SetCameraTransform(player->transform());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"M_Camera: framingRig is not set; no smoothing tween",
                                                   "M_Camera: framingRig is not set; nothing to enable",
                                                   "M_Camera: mainCamera is not set; the camera was not placed"}));
}

TEST_F(CameraManagerTest, TargetMarkersShowOnlyWhileDebugging) {
  EXPECT_FALSE(cameras->cameraTargetDown->meshRenderer->enabled());
  EXPECT_FALSE(cameras->cameraTargetUp->meshRenderer->enabled());

  // The flag and the child's renderer have to be in place before the CameraTarget is added: no
  // frame runs before the checks, so the component must find its renderer and set its visibility
  // while it is being added.
  M_Logic::I()->debugCameraTargets = true;
  GameObject& target = GameObject::Create("Shown");
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetParent(&target.transform());
  MeshRenderer& renderer = marker.AddComponent<MeshRenderer>();
  renderer.SetMesh(std::make_shared<Mesh>(MeshFactory::Sphere(0.1f)));
  CameraTarget& shown = target.AddComponent<CameraTarget>();
  EXPECT_EQ(shown.meshRenderer, &renderer) << "found on a child";
  EXPECT_TRUE(renderer.enabled());

  GameObject::Create("Bare").AddComponent<CameraTarget>();  // no marker at all: nothing to hide
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CameraManagerTest, ATargetTweensToAPosition) {
  CameraTarget& up = *cameras->cameraTargetUp;
  const Tween tween = up.TweenToPosition({1, 5, 2}, 0.5f);
  // Half of the 60 frames. A linear tween would stand at y = 2.5 here, so a greater height shows
  // the easing.
  engine.RunFrames(30);
  const Vector3 halfway = up.transform().position();
  EXPECT_GT(halfway.y, 2.5f) << "the default ease is fast at first";
  EXPECT_LT(halfway.y, 5.0f);
  engine.RunFrames(30);
  EXPECT_EQ(up.transform().position(), Vector3(1, 5, 2));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(CameraManagerTest, TheAdjusterTakesItsTargetsInHierarchyOrder) {
  GameObject& root = GameObject::Create("Adjuster");
  std::vector<CameraTarget*> made;
  for (const char* name : {"first", "second", "third"}) {
    GameObject& child = GameObject::Create(name);
    child.transform().SetParent(&root.transform());
    made.push_back(&child.AddComponent<CameraTarget>());
  }
  made[1]->gameObject().SetActive(false);  // inactive targets are still gathered
  // A value other than the rig's own 0.19, so that a reset by the adjuster would show.
  rig->MoveSmoothTime = 0.5f;
  // The children must exist by now, because the targets are gathered as the component is added.
  CameraTargetAdjuster& adjuster = root.AddComponent<CameraTargetAdjuster>();
  EXPECT_EQ(adjuster.cameraTargets, (std::vector<Ref<CameraTarget>>(made.begin(), made.end())));
  // Three and not five: the new list replaces the two targets the rig was built with.
  EXPECT_EQ(rig->GetTargets().size(), 3u);
  EXPECT_EQ(rig->GetTargets()[0], &made[0]->gameObject());
  EXPECT_EQ(rig->MoveSmoothTime, 0.5f) << "no snap";
}

TEST_F(CameraManagerTest, ADepthTextureWithoutACameraSaysSo) {
  GameObject::Create("No Camera").AddComponent<DepthTexture>();
  engine.Frame();
  EXPECT_TRUE(log.Contains("DepthTexture 'No Camera': no camera on its object"));
}

}  // namespace
