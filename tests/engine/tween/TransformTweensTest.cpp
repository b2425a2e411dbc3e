/*
 * Checks the tween helpers for a Transform's position, rotation and scale, in world and local
 * space. The tests place objects in a headless game, start tweens and compare the transform at
 * chosen times, mostly by advancing the manager by hand. The last two tests run whole engine
 * frames instead, to pin down where tweens advance relative to Update and to deferred destruction.
 * Blendable tweens are run in overlapping pairs or beside another writer, since adding up is what
 * sets them apart.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/HeadlessGame.h"

namespace engine {
namespace {

using test_support::ExpectNear;

// The headless game at 120 frames per second: its tween system's manager is
// the current one and advances in each frame's phase 5; tests may also
// advance it by hand between frames.
class TransformTweenTest : public testing::Test {
 protected:
  test_support::HeadlessGame game;
  // Must stay declared after `game`: the reference is taken from it while the fixture is being
  // constructed.
  TweenManager& manager = game.assembly().tweens().manager();
  Engine& engine = game.engine();
};

TEST_F(TransformTweenTest, MoveGoesToAWorldPositionUnderAParent) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  // A yaw of 90 turns +z toward +x, so the child's local (0, 0, 2) becomes a world offset of (2,
  // 0, 0) from the parent at x = 10.
  parent.transform().SetRotation(Euler(0, 90, 0));
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 2});  // world (12, 0, 0)
  ExpectNear(child.transform().position(), {12, 0, 0});

  // The end is a world position, so the tween has to convert it through the turned parent. The
  // final local position (0, 4, 2) confirms that only the height changed.
  TweenMove(child.transform(), {12, 4, 0}, 1).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  ExpectNear(child.transform().position(), {12, 2, 0});
  manager.Advance(0.5f);
  ExpectNear(child.transform().position(), {12, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 4, 2});
}

TEST_F(TransformTweenTest, LocalMoveAndScaleWorkInTheParentsFrame) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({0, 5, 0});
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform(), false);

  // At 75% of the way x is 2 * 0.75 = 1.5 and the scale is 1 + 2 * 0.75 = 2.5. The parent's height
  // of 5 shows up only in the world position.
  TweenLocalMove(child.transform(), {2, 0, 0}, 1);
  TweenScale(child.transform(), {3, 3, 1}, 1);
  manager.Advance(0.5f);  // the default OutQuad: 75% of the way
  EXPECT_EQ(child.transform().localPosition(), Vector3(1.5f, 0, 0));
  ExpectNear(child.transform().position(), {1.5f, 5, 0});
  EXPECT_EQ(child.transform().localScale(), Vector3(2.5f, 2.5f, 1));
  manager.Advance(0.5f);
  EXPECT_EQ(child.transform().localPosition(), Vector3(2, 0, 0));
  EXPECT_EQ(child.transform().localScale(), Vector3(3, 3, 1));
}

TEST_F(TransformTweenTest, RotateGoesTheShorterWay) {
  GameObject& go = GameObject::Create("spinner");
  go.transform().SetEulerAngles({0, 350, 0});
  // The shorter turn is +20 degrees: a quarter of it gives 355, and three quarters give 365, which
  // reads back as 5. The long way would pass through 180.
  TweenRotate(go.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
  manager.Advance(0.25f);
  EXPECT_NEAR(go.transform().eulerAngles().y, 355, 1e-3f);
  manager.Advance(0.5f);
  EXPECT_NEAR(go.transform().eulerAngles().y, 5, 1e-3f);  // passed through 0, not back through 180
  manager.Advance(0.25f);
  // Compares directions instead of angles, so the result does not depend on how an equal rotation
  // is expressed in degrees.
  ExpectNear(go.transform().forward(), Forward(Euler(0, 10, 0)));
}

TEST_F(TransformTweenTest, LocalRotateWorksUnderARotatedParent) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetRotation(Euler(0, 90, 0));
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalEulerAngles({0, 20, 0});
  // The path runs from 20 down to -60: halfway is -20, read back as 340, and the end reads back as
  // 300.
  TweenLocalRotate(child.transform(), {0, 300, 0}, 1).SetEase(Ease::Linear);  // -80 the short way
  manager.Advance(0.5f);
  EXPECT_NEAR(child.transform().localEulerAngles().y, 340, 1e-3f);
  manager.Advance(0.5f);
  EXPECT_NEAR(child.transform().localEulerAngles().y, 300, 1e-3f);
  // World yaw = parent 90 + local 300 = 390, read back as 30.
  EXPECT_NEAR(child.transform().eulerAngles().y, 30, 1e-3f);
}

TEST_F(TransformTweenTest, BlendableMovesAddUpWithOtherWriters) {
  GameObject& go = GameObject::Create("mover");
  go.transform().SetPosition({1, 0, 0});
  // The two moves have different lengths, so one finishes while the other is still running. Each
  // may add only its own change, or the finished one's share would be lost.
  TweenBlendableMoveBy(go.transform(), {0, 2, 0}, 0.5f);
  TweenBlendableMoveBy(go.transform(), {3, 0, 1}, 1);
  manager.Advance(0.25f);
  go.transform().Translate({0, 0, 10});  // somebody else moves it meanwhile
  // Runs to 1.25 s, past both ends. The sum is x = 1 + 3, y = 2 and z = 1 + 10, with the outside
  // Translate kept.
  for (int i = 0; i < 4; ++i) manager.Advance(0.25f);
  ExpectNear(go.transform().position(), {4, 2, 11});
}

TEST_F(TransformTweenTest, BlendableRotationsCombine) {
  GameObject& go = GameObject::Create("spinner");
  go.transform().SetEulerAngles({0, 10, 0});
  // Keeps the default OutQuad, hence 67.5 degrees at half time, while the shorter linear turn has
  // already finished.
  TweenBlendableRotateBy(go.transform(), {0, 90, 0}, 1);
  TweenBlendableRotateBy(go.transform(), {0, 45, 0}, 0.5f).SetEase(Ease::Linear);
  manager.Advance(0.5f);
  // 75% of 90 plus all of 45.
  EXPECT_NEAR(go.transform().eulerAngles().y, 10 + 67.5f + 45, 1e-3f);
  manager.Advance(0.5f);
  EXPECT_NEAR(go.transform().eulerAngles().y, 145, 1e-3f);
  ExpectNear(go.transform().up(), {0, 1, 0});  // a turn about world up tilts nothing
}

TEST_F(TransformTweenTest, BlendableRotationTurnsAboutTheWorldAxes) {
  GameObject& go = GameObject::Create("tilted");
  go.transform().SetRotation(Euler(0, 0, 90));  // up now points along -x
  // About its own up axis the object would keep its up at -x. Only a turn about the world's up
  // axis moves it, so the check tells the two apart.
  TweenBlendableRotateBy(go.transform(), {0, 90, 0}, 1);
  manager.Advance(1);
  // Turning -x by 90 about world up (+z toward +x) gives +z.
  ExpectNear(go.transform().up(), {0, 0, 1});
}

TEST_F(TransformTweenTest, BlendableScalePulsesReturnToTheRestingSize) {
  // Two overlapping pulses shaped by a curve that comes back to 0.
  const Curve pulse{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
  GameObject& star = GameObject::Create("star");
  TweenBlendableScaleBy(star.transform(), {0.25f, 0.25f, 0.25f}, 0.25f).SetEase(pulse);
  // The delay is half the duration, so the second pulse peaks just as the first is back at 0. At
  // 0.125 s and at 0.25 s exactly one of them adds its full 0.25.
  TweenBlendableScaleBy(star.transform(), {0.25f, 0.25f, 0.25f}, 0.25f).SetEase(pulse).SetDelay(0.125f);
  manager.Advance(0.125f);
  ExpectNear(star.transform().localScale(), {1.25f, 1.25f, 1.25f});
  manager.Advance(0.125f);
  ExpectNear(star.transform().localScale(), {1.25f, 1.25f, 1.25f});
  manager.Advance(0.125f);
  // Compared exactly: whatever the pulses added must be taken away again in full, or repeated
  // pulses would slowly change the resting size.
  EXPECT_EQ(star.transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(TransformTweenTest, TweenDiesWithItsTransform) {
  GameObject& go = GameObject::Create("doomed");
  Tween move = TweenMove(go.transform(), {0, 10, 0}, 1);
  Tween spin = TweenBlendableRotateBy(go.transform(), {0, 90, 0}, 1);
  manager.Advance(0.25f);
  // Both kinds of tween are tied to the transform without a SetTarget call, so their handles go
  // inactive at once.
  DestroyImmediate(go);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(spin.IsActive());
  manager.Advance(0.25f);  // nothing reaches through to the destroyed transform
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, KeepsRunningWhileTheObjectIsInactive) {
  GameObject& go = GameObject::Create("hidden");
  Tween tween = TweenLocalMove(go.transform(), {4, 0, 0}, 1).SetEase(Ease::Linear);
  // A tween depends on its target existing, not on its being active, so half the time still moves
  // it half of 4.
  go.SetActive(false);
  manager.Advance(0.5f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(go.transform().localPosition(), Vector3(2, 0, 0));
}

// A component that starts a tween from its Update.
class StartsAMove : public Component {
 public:
  void Update() override {
    // The length is two frames at 120 per second. Without the `started` check each Update would
    // begin another tween from wherever the object then stood.
    if (!started) TweenLocalMove(transform(), {2, 0, 0}, 2.0f / 120).SetEase(Ease::Linear);
    started = true;
  }
  bool started = false;
};

TEST_F(TransformTweenTest, InTheFrameTweensStartedInUpdateAdvanceThatSameFrame) {
  GameObject& go = GameObject::Create("runner");
  go.AddComponent<StartsAMove>();
  // The object is halfway, at x = 1, after one frame. That holds only if the tweens advance after
  // Update within the frame; otherwise x would still be 0.
  engine.Frame();
  EXPECT_NEAR(go.transform().localPosition().x, 1, 1e-5f);
  engine.Frame();
  // Exact, because the last step writes the end value itself instead of an interpolated one.
  EXPECT_EQ(go.transform().localPosition().x, 2);
}

TEST_F(TransformTweenTest, InTheFrameADeferredDestroyStopsTheTweenAtTheFramesEnd) {
  GameObject& go = GameObject::Create("doomed");
  Tween tween = TweenLocalMove(go.transform(), {1, 0, 0}, 1);
  engine.Frame();
  // Unlike DestroyImmediate this only marks the object, so the handle stays active until the next
  // frame has run to its end.
  Destroy(go);
  EXPECT_TRUE(tween.IsActive());  // the object lives until the end of the frame
  engine.Frame();
  EXPECT_FALSE(tween.IsActive());
  engine.Frame();
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
