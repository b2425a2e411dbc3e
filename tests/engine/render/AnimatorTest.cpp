// Procedural animation: each motion's pose at known phases, the phase taken
// from a float parameter, bool and int gates, disabling, and refused input.
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "tests/engine/render/SceneFixture.h"
#include "tests/support/ExpectNear.h"

namespace engine::test {
namespace {

using test_support::ExpectNear;

class AnimatorTest : public SceneTest {
 protected:
  // The rest position is set before the Animator is added, and the poses expected below are
  // offsets from it: with the default rest at y = 1, a bob of amplitude 0.5 peaks at y = 1.5.
  Animator& Make(const Vector3& rest = {0, 1, 0}) {
    GameObject& go = GameObject::Create("Animated");
    go.transform().SetLocalPosition(rest);
    return go.AddComponent<Animator>();
  }
};

// A one-second motion at 120 fps: 30 frames are a quarter cycle (the peak).
TEST_F(AnimatorTest, EachMotionReachesItsPeakAQuarterCycleIn) {
  struct Case {
    MotionKind kind;
    Vector3 axis;
    float amplitude;
    Vector3 position;  // expected after a quarter cycle
    Vector3 up;
    float scale;
  };
  // The Bob row has an axis of length 2 yet expects 1 + 0.5, not 1 + 1, so the axis gives a
  // direction and does not scale the motion. The Spin row has amplitude 0 and still turns 90
  // degrees, because its cycle is a full turn. Pulse adds its amplitude to a scale of 1.
  const Case cases[] = {
      {MotionKind::Bob, {0, 2, 0}, 0.5f, {0, 1.5f, 0}, {0, 1, 0}, 1.0f},
      {MotionKind::Sway, {0, 0, 1}, 90.0f, {0, 1, 0}, {-1, 0, 0}, 1.0f},  // Rz turns +y toward -x
      {MotionKind::Spin, {0, 0, 1}, 0.0f, {0, 1, 0}, {-1, 0, 0}, 1.0f},   // a quarter turn
      {MotionKind::Pulse, {0, 1, 0}, 0.25f, {0, 1, 0}, {0, 1, 0}, 1.25f},
  };
  for (const Case& c : cases) {
    Animator& a = Make();
    AnimatorMotion m;
    m.kind = c.kind;
    m.axis = c.axis;
    m.amplitude = c.amplitude;
    m.period = 1.0f;
    // A refused motion would leave nothing at index 0 for Phase(0) to read, so the test stops
    // here.
    ASSERT_TRUE(a.AddMotion(m));
    engine.RunFrames(30);
    const Transform& t = a.transform();
    ExpectNear(t.localPosition(), c.position, 1e-4f, "position");
    ExpectNear(t.up(), c.up, 1e-4f, "up");
    EXPECT_NEAR(t.localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(a.Phase(0), 0.25f, 1e-4f);
    DestroyImmediate(a.gameObject());
  }
}

// With speed 0 the cycle stands still and the offset alone decides the pose: y = 1 + sin(2 * pi *
// offset). An offset of 0.25 gives 2, 0.75 gives 0, and 1.25 wraps round to the same pose as 0.25.
TEST_F(AnimatorTest, AFloatParameterSetsThePhaseWhileSpeedIsZero) {
  Animator& a = Make();
  a.AddFloat("offset", 0.0f);
  a.AddFloat("speed", 0.0f);
  AnimatorMotion bob;
  bob.amplitude = 1.0f;
  bob.phaseParameter = "offset";
  bob.speedParameter = "speed";
  ASSERT_TRUE(a.AddMotion(bob));
  const struct {
    float offset;
    float y;
  } table[] = {{0.0f, 1.0f}, {0.25f, 2.0f}, {0.5f, 1.0f}, {0.75f, 0.0f}, {1.25f, 2.0f}};
  for (const auto& row : table) {
    a.SetFloat("offset", row.offset);
    // Several frames pass so that a cycle that still advanced would show: at speed 1 they would
    // add 7/120, about 0.06 of a cycle.
    engine.RunFrames(7);
    EXPECT_NEAR(a.transform().localPosition().y, row.y, 1e-4f) << "offset " << row.offset;
  }
  // With speed 2 the cycle runs twice as fast: 15 frames make a quarter.
  a.SetFloat("offset", 0.0f);
  a.SetFloat("speed", 2.0f);
  // The earlier frames ran at speed 0 and added nothing, so the phase starts from 0: 15/120 s at
  // speed 2 over the default one-second period is 0.25.
  engine.RunFrames(15);
  EXPECT_NEAR(a.Phase(0), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, BoolAndIntParametersGateMotions) {
  Animator& a = Make();
  a.AddBool("run", false);
  a.AddInt("state", 0);
  AnimatorMotion run;
  run.amplitude = 1.0f;
  run.boolParameter = "run";
  AnimatorMotion wave = run;
  // The copy brought the "run" gate along; it must be cleared or the wave would wait for both
  // parameters.
  wave.boolParameter.clear();
  wave.axis = {1, 0, 0};
  wave.intParameter = "state";
  wave.stateValue = 2;
  ASSERT_TRUE(a.AddMotion(run));
  ASSERT_TRUE(a.AddMotion(wave));
  engine.RunFrames(30);
  ExpectNear(a.transform().localPosition(), {0, 1, 0}, 1e-4f, "both gated off: rest pose");
  EXPECT_EQ(a.Phase(0), 0.0f) << "a gated motion's cycle waits";
  a.SetBool("run", true);
  engine.RunFrames(30);
  ExpectNear(a.transform().localPosition(), {0, 2, 0}, 1e-4f, "run on");
  a.SetInteger("state", 2);
  // The run motion has now had 60 open frames, so its sine is back at 0 and adds nothing to y. The
  // wave has had 30 and stands at its peak of 1 along x. Had the wave's cycle advanced while
  // gated, x would not be 1 here.
  engine.RunFrames(30);  // run reaches its half cycle, the wave its quarter
  ExpectNear(a.transform().localPosition(), {1, 1, 0}, 1e-4f, "both on");
  EXPECT_TRUE(a.GetBool("run"));
  EXPECT_EQ(a.GetInteger("state"), 2);
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
  Animator& a = Make();
  AnimatorMotion bob;
  bob.amplitude = 1.0f;
  a.AddMotion(bob);
  engine.RunFrames(12);
  // Twelve frames are a tenth of a cycle, a pose away from rest, so a disabled animator that
  // snapped back to rest would be caught as well as one that kept moving.
  const float phase = a.Phase(0);
  const Vector3 pose = a.transform().localPosition();
  a.SetEnabled(false);
  engine.RunFrames(20);
  EXPECT_EQ(a.Phase(0), phase);
  EXPECT_EQ(a.transform().localPosition(), pose);
  a.SetEnabled(true);
  engine.RunFrames(1);
  EXPECT_GT(a.Phase(0), phase);
}

// The log is compared as a whole at the end, so the seven refused calls must stay in the order of
// the expected lines, and an extra line would fail the test.
TEST_F(AnimatorTest, BadInputLogsOneLineAndChangesNothing) {
  Animator& a = Make();
  a.AddFloat("speed", 1.0f);
  AnimatorMotion m;
  m.speedParameter = "sped";
  EXPECT_FALSE(a.AddMotion(m));
  // The previous fault is put right before the next is introduced, so that each refusal has a
  // single cause.
  m.speedParameter.clear();
  m.period = 0.0f;
  EXPECT_FALSE(a.AddMotion(m));
  m.period = 1.0f;
  m.axis = Vector3(0.0f);
  EXPECT_FALSE(a.AddMotion(m));
  EXPECT_FALSE(a.AddFloat("speed"));
  // The name exists but as a float, and a lookup by the wrong type must fail without touching the
  // float's value.
  a.SetBool("speed", true);
  a.SetFloat("speed", std::nanf(""));
  a.SetInteger("lives", 3);
  EXPECT_EQ(a.GetFloat("speed"), 1.0f);
  EXPECT_EQ(a.motionCount(), 0u);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Animator.AddMotion: no float parameter named 'sped'; motion not added",
                             "Animator.AddMotion: amplitude, axis and a positive period must be finite; motion not added",
                             "Animator.AddMotion: the axis is zero; motion not added",
                             "Animator: parameter 'speed' is blank or declared twice; not added",
                             "Animator.SetBool: no bool parameter named 'speed'",
                             "Animator.SetFloat: 'speed' is not finite; ignored",
                             "Animator.SetInteger: no int parameter named 'lives'",
                         }));
}

}  // namespace
}  // namespace engine::test
