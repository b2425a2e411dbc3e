// The player: who it registers as, how fast its follower runs, the slow-down
// after a cut, the camera targets it moves and the feet it animates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;

namespace {

// The fixture gives short access to the current player's follower and chain. speed() is how fast
// the follower really runs, while the player's movementSpeed is the value it is drawn toward. Both
// helpers go through player(), so they need a game that has already created one.
struct PlayerRun : GameScene {
  float speed() const { return player()->pathFollower->speed(); }
  LinkContainer& chain() const { return *player()->linkContainer; }
};

TEST_F(PlayerRun, APlayerRegistersItselfHandsOverItsTargetsAndSizesItsChain) {
  plan.movementSpeed = 12.0f;
  plan.startSize = 9;
  plan.multiPlayer = true;
  StartGame();
  M_Camera& cameras = *M_Camera::I();
  Player& p = *player();
  EXPECT_EQ(p.owner, Player::Owner::Player_1);
  EXPECT_EQ(p.movementSpeed, 12.0f);
  EXPECT_EQ(chain().player, &p);
  EXPECT_EQ(chain().size, 9);
  EXPECT_EQ(p.cameraTargetDown, cameras.cameraTargetDown);
  EXPECT_EQ(p.cameraTargetUp, cameras.cameraTargetUp);
  EXPECT_EQ(cameras.framingRig->playerToFollow, &p);
  // The order matters: the lower target comes first, the upper one second.
  const std::vector<Ref<GameObject>> targets = cameras.framingRig->GetTargets();
  ASSERT_GE(targets.size(), 2u);
  EXPECT_EQ(targets[0], &cameras.cameraTargetDown->gameObject());
  EXPECT_EQ(targets[1], &cameras.cameraTargetUp->gameObject());
  const Vector3 at = p.transform().position();
  EXPECT_EQ(cameras.cameraTargetDown->transform().position(), at) << "the targets jumped to the player";

  // The enemy gets the same speed, chain size and road as the player, but no camera targets.
  Player& e = *enemy();
  EXPECT_EQ(e.owner, Player::Owner::Player_2);
  EXPECT_EQ(e.movementSpeed, 12.0f);
  EXPECT_EQ(e.linkContainer->player, &e);
  EXPECT_EQ(e.linkContainer->size, 9);
  EXPECT_TRUE(e.cameraTargetDown == nullptr);
  EXPECT_TRUE(e.cameraTargetUp == nullptr);
  EXPECT_EQ(cameras.framingRig->playerToFollow, &p) << "the enemy takes no part in the framing";
  EXPECT_EQ(e.pathFollower->splines(), level()->splines);
}

// movementSpeed 10, held from rest: 3, 5.1, 6.57, ... toward 10.
TEST_F(PlayerRun, HeldFromRestTheSpeedClosesThirtyPercentOfTheGapEachFrame) {
  StartGame();
  ASSERT_EQ(speed(), 0.0f);
  Frames(30);
  EXPECT_EQ(speed(), 0.0f) << "nothing runs before the first touch";
  EXPECT_EQ(player()->transform().position(), Vector3(0, 0, 0));
  Touch();
  // Each value is the last one plus 0.3 of what is missing to 10: 0 + 3 = 3, then 3 + 0.3 x 7 =
  // 5.1, then 5.1 + 0.3 x 4.9 = 6.57.
  for (float expected : {3.0f, 5.1f, 6.57f, 7.599f}) {
    Frames(1);
    EXPECT_NEAR(speed(), expected, 1e-4f);
  }
  Frames(120);
  EXPECT_NEAR(speed(), 10.0f, 1e-4f);
  EXPECT_GT(player()->transform().position().z, 5.0f) << "the follower runs at that speed";
}

TEST_F(PlayerRun, WithRunOnHoldAReleaseSlowsToAStandstill) {
  plan.runOnHold = true;
  StartGame();
  Touch();
  Frames(200);
  ASSERT_NEAR(speed(), 10.0f, 1e-4f);
  Lift();
  int framesToStop = 0;
  float last = speed();
  // The limit of 100 frames ends the loop even if the speed never reaches 0.
  while (speed() > 0.0f && framesToStop < 100) {
    Frames(1);
    ++framesToStop;
    if (speed() > 0.0f) {
      // After the release the wanted speed is 0, so closing 30 percent of the gap leaves 0.7 of
      // the speed each frame. That alone would never reach exactly 0, hence the cut below 0.01.
      EXPECT_NEAR(speed(), last * 0.7f, last * 1e-5f);
      EXPECT_GE(speed(), 0.01f);
    } else {
      EXPECT_LT(last * 0.7f, 0.01f) << "set to 0 only once it drops below 0.01";
    }
    last = speed();
  }
  // After 19 frames the speed would be about 0.0114, still kept; the 20th gives about 0.0080 and
  // is set to 0.
  EXPECT_EQ(framesToStop, 20) << "10 x 0.7^20 is the first value below 0.01";
  EXPECT_TRUE(level()->heldOnce);
  Frames(60);
  EXPECT_EQ(speed(), 0.0f) << "held once is not enough with runOnHold";
}

TEST_F(PlayerRun, WithoutRunOnHoldOneTouchKeepsTheChainRunning) {
  StartGame();
  Touch();
  // One frame is run so that the touch is noticed before it is lifted.
  Frames(1);
  Lift();
  Frames(200);
  EXPECT_NEAR(speed(), 10.0f, 1e-4f);
}

TEST_F(PlayerRun, OnceTheLevelHasEndedThePlayerLeavesTheSpeedAlone) {
  StartGame();
  Touch();
  Frames(3);
  ASSERT_NEAR(speed(), 6.57f, 1e-4f);
  EndLevel(false);
  // The speed must neither go on climbing to 10 nor fall off: the player stops steering its
  // follower at the end.
  Frames(60);
  EXPECT_NEAR(speed(), 6.57f, 1e-4f);
}

// A cut slows the player along the speed curve; a second cut during the
// pulse starts none.
TEST_F(PlayerRun, TheSlowDownPulseRunsOneAtATime) {
  struct Case {
    const char* name;
    Curve ease;
    // The speed falls from 10 to 2.5 where the curve is 1, so it is 10 - 7.5 x curve. Halfway, the
    // dip gives 2.5 and the linear curve 10 - 7.5 x 0.5 = 6.25. The curve's last value stays in
    // force: 0 restores 10, 1 leaves 2.5.
    float lowest, after;  // movementSpeed at the curve's peak, and when the pulse is over
  };
  const Curve dip{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
  for (const Case& c : {Case{"a curve back to 0", dip, 2.5f, 10.0f},
                        Case{"a curve ending at 1", Curve::Linear(0, 0, 1, 1), 6.25f, 2.5f}}) {
    SCOPED_TRACE(c.name);
    plan.speedEase = c.ease;
    StartGame();
    Player& p = *player();
    p.TweenMovementSpeed();
    // The handle is copied so that a later pulse can be told from this one by comparison.
    const Tween pulse = p.speedTween;
    EXPECT_TRUE(pulse.IsPlaying());
    Frames(24);  // a second cut 0.2 s later
    p.TweenMovementSpeed();
    EXPECT_EQ(p.speedTween, pulse) << "no second pulse";
    // A pulse restarted by the second call would be only 6 frames old here and still far from the
    // expected speed.
    Frames(6);  // 0.25 s: the dip's peak, a quarter of the linear one
    EXPECT_NEAR(p.movementSpeed, c.lowest, 1e-3f);
    Frames(30);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_FLOAT_EQ(p.movementSpeed, c.after);
    p.TweenMovementSpeed();
    EXPECT_NE(p.speedTween, pulse) << "the next cut starts a new pulse";
    EXPECT_TRUE(p.speedTween.IsPlaying());
  }
}

// The top target settles size x 0.5 / 1.1 above the foot: 5.45 for 12 links.
TEST_F(PlayerRun, TheCameraTargetsFrameTheChainFromItsFoot) {
  plan.startSize = 12;
  plan.chain.links = 12;  // the chain holds at most its link objects
  StartGame();
  Transform& down = player()->cameraTargetDown->transform();
  Transform& up = player()->cameraTargetUp->transform();
  Frames(300);
  EXPECT_NEAR(up.position().y - down.position().y, 12 * 0.5f / 1.1f, 1e-3f);
  EXPECT_NEAR(down.position().y, 0.0f, 1e-6f);
  const float upBefore = up.position().y;
  Frames(1);
  EXPECT_NEAR(up.position().y, upBefore, 1e-4f) << "settled";

  // The new goal is 2 x 0.5 / 1.1, about 0.91. From 5.45 the gap is about 4.55, so one frame
  // lowers the target by about 0.45 to 5.0.
  chain().size = 2;  // lost links: the top target comes down a tenth of the way each frame
  const float gap = upBefore - 2 * 0.5f / 1.1f;
  Frames(1);
  EXPECT_NEAR(up.position().y, upBefore - gap * 0.1f, 1e-3f);

  Touch();
  Frames(60);
  const Vector3 at = player()->transform().position();
  // At the origin the comparisons below would hold even for targets that never moved, so the
  // player must have run some way first.
  ASSERT_GT(at.z, 1.0f);
  EXPECT_EQ(down.position().x, at.x);
  EXPECT_EQ(down.position().z, at.z);
  EXPECT_EQ(up.position().z, at.z) << "both ride with the player each frame";
}

TEST_F(PlayerRun, TheSkinnedChainsFeetRunWhileTheChainRuns) {
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned" : "not skinned");
    plan.runOnHold = true;
    Load();
    // The switch is set between loading and the first level, because the animator's speed is
    // already checked before any touch.
    M_Logic::I()->isSkinned = skinned;
    Frames(kFirstLevelFrame);
    Feet& feet = *chain().lineModifier->feet;
    Animator& animator = *feet.animator;
    EXPECT_EQ(animator.GetFloat("speed"), skinned ? 10.0f : 0.0f);
    Touch();
    Frames(1);
    EXPECT_EQ(feet.isRun, skinned);
    EXPECT_EQ(animator.GetBool("run"), skinned);
    Lift();
    // One frame after the release the follower is still coasting, so the feet must go by the
    // wanted speed and not by the real one.
    Frames(1);
    EXPECT_FALSE(feet.isRun) << "idle as soon as the wanted speed is 0";
    EXPECT_FALSE(animator.GetBool("run"));
  }
}

TEST_F(PlayerRun, FeetWriteTheirBoolOnlyOnAChange) {
  Load();
  Feet& feet = GameObject::Create("Feet").AddComponent<Feet>();
  Animator& animator = feet.gameObject().AddComponent<Animator>();
  animator.AddBool("run");
  animator.AddFloat("speed");
  feet.animator = &animator;
  // SetRun(false) starts the run and SetRun(true) ends it, as the animator's bool shows here and
  // isRun shows below.
  feet.SetRun(false);
  EXPECT_TRUE(animator.GetBool("run"));
  animator.SetBool("run", false);  // someone else changed it: SetRun(false) again does not write
  feet.SetRun(false);
  EXPECT_FALSE(animator.GetBool("run"));
  feet.SetRun(true);
  EXPECT_FALSE(feet.isRun);
  // The same check in the idle state: the bool is set from outside, and a repeated SetRun(true)
  // must not overwrite it.
  animator.SetBool("run", true);
  feet.SetRun(true);
  EXPECT_TRUE(animator.GetBool("run")) << "already idle: nothing written";
  feet.SetSpeed(4.5f);
  EXPECT_EQ(animator.GetFloat("speed"), 4.5f);
}

}  // namespace
