/*
 * Checks how the camera rig turns a player's heading, a list of targets and four paddings into a
 * camera pose, using positions simple enough to work out by hand. A test sets the player, the
 * targets and the settings, then runs frames; in each one the rig refreshes its angles, computes
 * the framed pose and moves the camera a share of the way there. MoveSmoothTime is that share, so
 * tests that want the framed pose at once set it to 1. Targets passed as a span leave the camera
 * alone, while a braced list or vector also snaps it onto the current player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/game/visuals/CameraFixture.h"
#include "tests/support/ExpectNear.h"

using namespace engine;
using namespace game;
using game::test::CameraScene;

namespace {

using test_support::ExpectNear;

// The same rotation, whichever sign the quaternion carries.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const char* what) {
  // A quaternion and its negative describe one rotation, so the dot product may be 1 or -1.
  // Normalizing first keeps a blended quaternion's length out of the comparison.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-6f) << what;
}

struct FramingRigTest : CameraScene {
  // With no padding and no targets, an expected pose depends only on what a test adds itself.
  FramingRigTest() {
    rig->PaddingLeft = rig->PaddingRight = rig->PaddingUp = rig->PaddingDown = 0.0f;
    Retarget(std::vector<GameObject*>{});
  }
  // Replaces the targets without a snap.
  void Retarget(const std::vector<GameObject*>& targets) { rig->SetTargets(std::span<GameObject* const>(targets)); }
};

TEST_F(FramingRigTest, WithoutTargetsTheCameraStaysButTheAnglesFollowThePlayer) {
  // An arbitrary pose, so that any write by the rig would show in the exact comparison below.
  camera->transform().SetPositionAndRotation({1, 2, 3}, Euler(5, 6, 7));
  player->SetEulerAngles({20, 90, 0});
  rig->playerToFollow = player;
  rig->yawAdd = 10;
  MakeCurrentPlayer();
  engine.RunFrames(3);
  EXPECT_EQ(camera->transform().position(), Vector3(1, 2, 3));
  ExpectSameRotation(camera->transform().rotation(), Euler(5, 6, 7), "rotation kept");
  // The heading less yawAdd: 90 - 10 = 80.
  EXPECT_NEAR(rig->Yaw, 80.0f, 1e-4f);
  // Half of the player's 20 degrees of downhill tilt is added to the default pitch.
  EXPECT_NEAR(rig->Pitch, rig->defaultPitch + 10.0f, 1e-4f);
}

TEST_F(FramingRigTest, YawFollowsTheHeadingAndPitchTiltsOnlyDownhill) {
  struct Case {
    bool follow, current;
    Vector3 playerEuler;
    float yawAdd, yaw, pitchAdded;
  };
  // Yaw is the followed player's heading minus yawAdd, so 270 - (-15) = 285, and 0 - 10 = -10 with
  // nobody to follow. Pitch gains half the downhill tilt, 20 giving 10, while 340 counts as 20
  // uphill and adds nothing. The last row shows the two sources are separate: yaw comes from
  // playerToFollow, but the tilt counts only for the level's current player, or 30 degrees would
  // have added 15.
  const Case cases[] = {
      {true, true, {0, 90, 0}, 10, 80, 0},     // heading 90, yawAdd 10
      {true, true, {20, 0, 0}, 0, 0, 10},      // pointing 20 degrees down
      {true, true, {340, 0, 0}, 0, 0, 0},      // pointing 20 degrees up
      {true, true, {0, 270, 0}, -15, 285, 0},  // a negative yawAdd turns the other way
      {false, false, {30, 90, 0}, 10, -10, 0},  // nobody to follow and no current player
      {true, false, {30, 45, 0}, 0, 45, 0},     // followed, but not the level's current player
  };
  rig->defaultPitch = 18.0f;
  for (const Case& c : cases) {
    player->SetEulerAngles(c.playerEuler);
    rig->playerToFollow = c.follow ? player : nullptr;
    rig->yawAdd = c.yawAdd;
    // The lookup outlives an iteration, so each case must set or clear it.
    if (c.current)
      MakeCurrentPlayer();
    else
      CameraPlayer::SetLookup({});
    engine.Frame();
    EXPECT_NEAR(rig->Yaw, c.yaw, 1e-3f) << "player at " << c.playerEuler.x << ", " << c.playerEuler.y;
    EXPECT_NEAR(rig->Pitch, 18.0f + c.pitchAdded, 1e-3f) << "player at " << c.playerEuler.x;
  }
}

TEST_F(FramingRigTest, OneTargetWithoutPaddingIsSeenFromThreeMetresAtItsOwnPlace) {
  GameObject& target = MakePoint("target", {4, 1, -2});
  Retarget({&target});
  // The pose is asked for directly, with no frame run, because the rig's own update would
  // overwrite Pitch and Yaw.
  for (const Vector3 angles : {Vector3(0, 0, 0), Vector3(18, 0, 0), Vector3(30, 135, 0), Vector3(10, 300, 15)}) {
    rig->Pitch = angles.x;
    rig->Yaw = angles.y;
    rig->Roll = angles.z;
    const PositionAndRotation framed = rig->TargetPositionAndRotation();
    ExpectNear(framed.Position, {4, 1, -2}, 1e-4f, "the framed position is the target's own");
    ExpectSameRotation(framed.Rotation, Euler(angles), "the framed rotation is the rig's angles");
  }
  // Seen through the rig's frame directly: both axes ask for 3 m.
  const float aV = camera->fieldOfView() * kDeg2Rad * 0.5f;
  // The field of view is the vertical one, so the half angle across goes through the tangent and
  // the aspect ratio. On a 1080 x 1920 screen a 60 degree view would give 30 degrees up and about
  // 18 across.
  const float aH = std::atan(std::tan(aV) * camera->aspect());
  const Vector3 q(0, 0, 0);
  for (auto [axis, a] : {std::pair{FramingRig::ProjectionEdgeHits::TOP_BOTTOM, aV},
                         std::pair{FramingRig::ProjectionEdgeHits::LEFT_RIGHT, aH}}) {
    const ProjectionHits hits = FramingRig::ViewProjectionEdgeHits(std::span(&q, 1), 3.0f, axis, a);
    EXPECT_NEAR(FramingRig::RequiredCameraPerpedicularDistanceFromProjectionPlane(hits, a), 3.0f, 1e-5f);
  }
}

TEST_F(FramingRigTest, TwoTargetsOneAboveTheOtherFitWithTheirPaddingAboveAndBelow) {
  // Pitch is rebuilt from defaultPitch in each update, so the level view has to be set here and
  // not on Pitch.
  rig->defaultPitch = 0;
  rig->PaddingUp = 1.0f;
  rig->PaddingDown = 2.0f;
  rig->MoveSmoothTime = 1.0f;
  GameObject& low = MakePoint("low", {0, 0, 10});
  GameObject& high = MakePoint("high", {0, 6, 10});
  Retarget({&low, &high});
  engine.Frame();
  // The view's top edge passes PaddingUp above the upper target and its
  // bottom edge PaddingDown below the lower one, at their depth.
  EXPECT_NEAR(OnScreen({0, 7, 10}).y, 1920.0f, 0.05f);
  EXPECT_NEAR(OnScreen({0, -2, 10}).y, 0.0f, 0.05f);
  EXPECT_NEAR(OnScreen({0, 3, 10}).x, 540.0f, 0.05f) << "centred across";
  EXPECT_GT(10.0f - camera->transform().position().z, 3.0f) << "backed off beyond a lone target's 3 m";
  // The padded edges lie at 6 + 1 = 7 and 0 - 2 = -2, so the middle is 2.5, not the 3 halfway
  // between the targets.
  EXPECT_NEAR(camera->transform().position().y, 2.5f, 1e-4f) << "halfway between the padded edges";
}

TEST_F(FramingRigTest, SidePaddingsKeepAWideRowInsideTheirRoom) {
  rig->defaultPitch = 0;
  rig->PaddingLeft = 0.5f;
  rig->PaddingRight = 1.5f;
  rig->MoveSmoothTime = 1.0f;
  GameObject& left = MakePoint("left", {-6, 0, 0});
  GameObject& right = MakePoint("right", {6, 0, 0});
  Retarget({&left, &right});
  engine.Frame();
  // The row with its paddings runs from -6 - 0.5 to 6 + 1.5, and those two ends must land exactly
  // on the screen's sides.
  EXPECT_NEAR(OnScreen({-6.5f, 0, 0}).x, 0.0f, 0.05f);
  EXPECT_NEAR(OnScreen({7.5f, 0, 0}).x, 1080.0f, 0.05f);
}

TEST_F(FramingRigTest, EachFrameTheCameraCoversItsShareOfTheWay) {
  struct Case {
    float smoothTime, share;
  };
  GameObject& target = MakePoint("target", {0, 0, 20});
  Retarget({&target});
  // Shares are held between 0 and 1: 2 must not overshoot and -1 must not back away. With 0.19 the
  // camera goes 20 x 0.19 = 3.8 m in the frame.
  for (const Case c : {Case{2.0f, 1.0f}, Case{1.0f, 1.0f}, Case{0.19f, 0.19f}, Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}}) {
    camera->transform().SetPositionAndRotation({0, 0, 0}, IdentityRotation());
    rig->defaultPitch = 0;
    rig->MoveSmoothTime = c.smoothTime;
    // Pitch may still hold an older angle before the frame runs, but a lone target without padding
    // is framed at its own place whatever the angles.
    const Vector3 framed = rig->TargetPositionAndRotation().Position;  // (0, 0, 20) at pitch 0
    engine.Frame();
    ExpectNear(camera->transform().position(), framed * c.share, 1e-4f, "share of the way");
  }
}

TEST_F(FramingRigTest, ARotationIsBlendedTowardTheFramedOne) {
  GameObject& target = MakePoint("target", {0, 0, 0});
  Retarget({&target});
  // The camera already stands at the framed position, which leaves only the rotation to change.
  camera->transform().SetPositionAndRotation({0, 0, 0}, IdentityRotation());
  rig->defaultPitch = 40;
  rig->MoveSmoothTime = 0.5f;
  engine.Frame();
  ExpectSameRotation(camera->transform().rotation(), Lerp(IdentityRotation(), Euler(40, 0, 0), 0.5f), "half way");
}

TEST_F(FramingRigTest, ADestroyedTargetStaysListedButIsNoLongerFramed) {
  rig->MoveSmoothTime = 1.0f;
  GameObject& kept = MakePoint("kept", {0, 0, 0});
  GameObject& gone = MakePoint("gone", {0, 30, 0});
  Retarget({&kept, &gone});
  // The list keeps its two entries and the second now reads as null. Were it still framed, its
  // height of 30 would push the camera far back.
  DestroyImmediate(gone);
  engine.Frame();
  ASSERT_EQ(rig->GetTargets().size(), 2u);
  EXPECT_TRUE(rig->GetTargets()[1] == nullptr);
  ExpectNear(camera->transform().position(), rig->TargetPositionAndRotation().Position, 1e-5f, "framed");
  const Vector3 alone = camera->transform().position();
  DestroyImmediate(kept);
  engine.RunFrames(2);
  EXPECT_EQ(camera->transform().position(), alone) << "nothing left to frame: the camera stays";
  // Running out of living targets is a normal state and not reported.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FramingRigTest, AnUnusableSettingIsLoggedOnceAndTheCameraStays) {
  GameObject& target = MakePoint("target", {0, 0, 5});
  Retarget({&target});
  camera->transform().SetPosition({1, 1, 1});
  // Not-a-number spreads through the arithmetic into the framed pose. Five frames with it must
  // still give a single log line.
  rig->PaddingUp = std::nanf("");
  engine.RunFrames(5);
  EXPECT_EQ(camera->transform().position(), Vector3(1, 1, 1));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0],
            "FramingRig 'Main Camera': the framed pose is not finite (check Pitch, Yaw, Roll, the paddings and the "
            "targets' positions); the camera stays");
  rig->PaddingUp = 0.0f;
  // The padding is valid again, so the smoothing share is the only bad value left, and it has a
  // message of its own.
  rig->MoveSmoothTime = std::nanf("");
  engine.Frame();
  EXPECT_TRUE(log.Contains("FramingRig 'Main Camera': MoveSmoothTime is not a number; the camera stays"));
  EXPECT_EQ(camera->transform().position(), Vector3(1, 1, 1));
}

TEST_F(FramingRigTest, ARigWithoutACameraSaysSo) {
  GameObject& bare = GameObject::Create("Bare Rig");
  FramingRig& lonely = bare.AddComponent<FramingRig>();
  GameObject& target = MakePoint("target", {0, 0, 5});
  const std::vector<GameObject*> targets{&target};
  lonely.SetTargets(std::span<GameObject* const>(targets));
  engine.RunFrames(3);
  EXPECT_EQ(bare.transform().position(), Vector3(0, 0, 0));
  // The whole log can be compared because the fixture's own rig also runs these frames, but has no
  // targets and stays silent.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"FramingRig 'Bare Rig': no camera on its object; the camera stays"});
}

TEST_F(FramingRigTest, TheTargetFormsAndTheirEffects) {
  GameObject& a = MakePoint("a", {0, 0, 0});
  GameObject& b = MakePoint("b", {0, 1, 0});
  // A snap would raise this to 1, so finding 0.19 again at the end shows that none took place.
  rig->MoveSmoothTime = 0.19f;

  // The null entry is skipped, and b comes before a to show that the given order is kept.
  const std::vector<CameraTarget*> asTargets{&b.AddComponent<CameraTarget>(), nullptr, &a.AddComponent<CameraTarget>()};
  rig->SetTargets(asTargets);
  EXPECT_EQ(rig->GetTargets(), (std::vector<Ref<GameObject>>{&b, &a})) << "their objects, in order";

  GameObject* const array[] = {&a};
  rig->SetTargets(std::span<GameObject* const>(array), 33.0f);
  EXPECT_EQ(rig->Pitch, 33.0f);
  EXPECT_EQ(rig->GetTargets(), (std::vector<Ref<GameObject>>{&a}));
  EXPECT_EQ(rig->MoveSmoothTime, 0.19f) << "neither form snaps";

  std::vector<Ref<GameObject>> copy = rig->GetTargets();
  copy.clear();
  EXPECT_EQ(rig->GetTargets().size(), 1u) << "GetTargets hands out a copy";
}

// A new player: the camera starts from the player's pose, reaches the framed
// pose on the next update (all but the share the smoothing tween has already
// eased off in that frame) and eases back to normal following over a second.
TEST_F(FramingRigTest, HandingOverAListSnapsOntoTheCurrentPlayer) {
  rig->MoveSmoothTime = rig->defaultSmoothTime = 0.19f;
  player->SetPositionAndRotation({5, 0, 40}, Euler(0, 30, 0));
  MakeCurrentPlayer();
  rig->playerToFollow = player;
  GameObject& foot = MakePoint("foot", {5, 0, 40});
  GameObject& top = MakePoint("top", {5, 4, 40});

  // The braced list picks the form that snaps, unlike Retarget, which passes a span.
  rig->SetTargets({&foot, &top});
  ExpectNear(camera->transform().position(), {5, 0, 40}, 1e-5f, "at the player");
  ExpectSameRotation(camera->transform().rotation(), Euler(0, 30, 0), "turned like the player");
  EXPECT_EQ(rig->MoveSmoothTime, 1.0f);
  EXPECT_EQ(rig->GetTargets(), (std::vector<Ref<GameObject>>{&foot, &top}));
  EXPECT_TRUE(cameras->smoothTimeTween.IsActive());

  const Vector3 start = camera->transform().position();
  engine.Frame();
  const Vector3 framed = rig->TargetPositionAndRotation().Position;
  // The fraction of the way from the player's pose to the framed one. The tween goes from 1 to
  // 0.19 in 120 frames, about 0.007 a frame on average, so the first update still covers nearly
  // everything.
  const float covered = glm::length(camera->transform().position() - start) / glm::length(framed - start);
  EXPECT_GT(covered, 0.98f) << "one frame of the tween has passed before the rig's update";
  EXPECT_LT(rig->MoveSmoothTime, 1.0f);

  // With the frame above this makes 119 of the second's 120; the next one ends the tween.
  engine.RunFrames(118);
  EXPECT_GT(rig->MoveSmoothTime, 0.19f) << "still easing back after 119 frames";
  engine.Frame();
  EXPECT_EQ(rig->MoveSmoothTime, 0.19f) << "back at the default, exactly, after one second";
  EXPECT_FALSE(cameras->smoothTimeTween.IsActive());
}

TEST_F(FramingRigTest, AListWithoutACurrentPlayerStillFramesAtOnce) {
  rig->defaultSmoothTime = 0.19f;
  camera->transform().SetPosition({0, 50, 0});
  GameObject& target = MakePoint("target", {0, 0, 0});
  rig->SetTargets({&target});
  EXPECT_EQ(camera->transform().position(), Vector3(0, 50, 0)) << "nowhere to snap to: the camera stays put";
  // The share is raised even without a player to snap to, so the next update would cover the whole
  // way.
  EXPECT_EQ(rig->MoveSmoothTime, 1.0f);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
