// Collision haptics (a light buzz per link, once per half second, sent only
// while vibration is on), the animation offset, and the star's mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Animator.h"
#include "game/level_objects/AnimationOffsetter.h"
#include "game/level_objects/LightHapticCollision.h"
#include "game/level_objects/star/StarLook.h"
#include "tests/game/level_objects/LevelObjectFixture.h"

namespace level_objects_test {
namespace {

class FeedbackTest : public LevelObjectTest {
 protected:
  // A solid slab that buzzes, centred on `at`.
  LightHapticCollision& Surface(const Vector3& at, const Vector3& size) {
    // The collider is not made a trigger, so links that meet it arrive as collisions, which is
    // what LightHapticCollision listens for.
    GameObject& go = GameObject::Create("Surface");
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go.AddComponent<LightHapticCollision>();
  }
  int LightLogs() const {
    const auto& lines = log.Lines();
    // Counts the lines that equal this text exactly; a longer line that merely contains it is not
    // counted.
    return static_cast<int>(std::count(lines.begin(), lines.end(), std::string("Light haptic")));
  }
  // A bump of `link` as the engine delivers it.
  static void Bump(LightHapticCollision& surface, Link& link) {
    // Calling the handler directly leaves physics out, so a test can choose the link and the
    // moment of each bump. The rigidbody and the object are the two fields filled in.
    Collision collision;
    collision.rigidbody = link.rb.Get();
    collision.gameObject = &link.gameObject();
    surface.OnCollisionEnter(collision);
  }
};

// The same bump is made with the setting on and off. The buzz must run and be logged both times,
// while the impacts reach the device just when it is on.
TEST_F(FeedbackTest, AFallingPieceBumpingASurfaceBuzzesAndVibrationOffSendsNothing) {
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
    Prefs::SetInt("HAPTIC", vibration ? 1 : 0);
    LinkContainer& piece = CutOffPiece();
    // Cleared after the piece has been cut off, so that impacts and log lines from the cut itself
    // are not counted.
    haptics.Clear();
    log.Clear();
    LightHapticCollision& surface = Surface(LinkAt(piece, 0), {3.0f, 3.0f, 3.0f});
    NextPhysicsStep();
    EXPECT_FALSE(surface.affectedLinks.empty()) << "the piece's links bumped into it";
    // Set in the step, on its clock: 0.1 s after the step's time.
    EXPECT_GT(haptic->hapticEndTime, Time::time());
    EXPECT_LE(haptic->hapticEndTime, Time::time() + LightHapticCollision::kBuzzTime + 1e-4f);
    // Longer than the 0.1 s buzz, so it has ended before its log lines are compared with the
    // impacts sent.
    Seconds(0.2);
    EXPECT_GE(LightLogs(), 1) << "the buzz runs either way";
    EXPECT_EQ(Impacts(HapticImpact::Light), vibration ? LightLogs() : 0);
    Seconds(0.5);
    // By now 0.7 s have passed since the step in which the links first touched the slab.
    EXPECT_TRUE(surface.affectedLinks.empty()) << "forgotten after half a second";
    DestroyImmediate(surface.gameObject());
    for (LinkContainer* p : Pieces()) DestroyImmediate(p->gameObject());
    DestroyPlayer();
  }
}

TEST_F(FeedbackTest, TheSameLinkBuzzesAgainOnlyAfterHalfASecond) {
  LinkContainer& c = Chain(4);
  LightHapticCollision& surface = Surface({10.0f, 0.0f, 0.0f}, Vector3(1.0f));  // away from the chain
  struct Step {
    double wait;   // s before the bump
    int link;
    bool counts;
  };
  // On the test's clock, link 1 counts at 0 s and is refused at 0.3 s. Link 2 has its own wait and
  // counts at 0.35 s. Link 1 counts again at 0.65 s: that is 0.35 s after the refused bump, so a
  // refusal does not restart the half second. Link 2 is refused at 0.65 s, 0.3 s after its own
  // bump.
  const Step steps[] = {{0.0, 1, true}, {0.3, 1, false}, {0.05, 2, true}, {0.3, 1, true}, {0.0, 2, false}};
  for (const Step& s : steps) {
    if (s.wait > 0) Seconds(s.wait);
    // A counted bump moves the end time to 0.1 s from now. A refused one must leave it exactly as
    // it was, hence the exact comparison below.
    const float endBefore = haptic->hapticEndTime;
    Bump(surface, *c.links[static_cast<std::size_t>(s.link)]);
    if (s.counts) {
      EXPECT_NEAR(haptic->hapticEndTime, Time::time() + 0.1f, 1e-4f) << "link " << s.link;
    } else {
      EXPECT_EQ(haptic->hapticEndTime, endBefore) << "link " << s.link << " bumped again too soon";
    }
  }
}

// Its routines stop while the object is off: what they would have forgotten
// must not stay remembered for good.
TEST_F(FeedbackTest, ASurfaceSwitchedOffAndOnForgetsItsLinks) {
  LinkContainer& c = Chain(4);
  LightHapticCollision& surface = Surface({10.0f, 0.0f, 0.0f}, Vector3(1.0f));
  Bump(surface, *c.links[1]);
  surface.gameObject().SetActive(false);
  // Twice the half second, so the link would have been forgotten by now had the object stayed on.
  Seconds(1.0);
  surface.gameObject().SetActive(true);
  // Checked right after switching on, with no frame in between, so the list has to be emptied by
  // the switching itself.
  EXPECT_TRUE(surface.affectedLinks.empty());
  Bump(surface, *c.links[1]);
  EXPECT_NEAR(haptic->hapticEndTime, Time::time() + 0.1f, 1e-4f);
}

TEST_F(FeedbackTest, TheOffsetShiftsTheAnimationOnceWhenFirstEnabled) {
  struct Case {
    int offset;
    float parameter;
  };
  // The parameter is 1 - offset / 20: an offset of 5 gives 0.75 and one of 20 gives 0.
  for (const Case& k : {Case{0, 1.0f}, Case{5, 0.75f}, Case{10, 0.5f}, Case{20, 0.0f}}) {
    SCOPED_TRACE(k.offset);
    GameObject& go = GameObject::Create("Animated");
    go.SetActive(false);  // as in a template: the values are in before it is first enabled
    GameObject& look = GameObject::Create("Look");
    look.transform().SetParent(&go.transform());
    Animator& animator = look.AddComponent<Animator>();
    // 0.3 is none of the expected results, so an untouched parameter can be told from one that was
    // written.
    animator.AddFloat("offset", 0.3f);
    AnimationOffsetter& offsetter = go.AddComponent<AnimationOffsetter>();
    offsetter.offset = k.offset;
    EXPECT_EQ(animator.GetFloat("offset"), 0.3f) << "not before it is enabled";
    go.SetActive(true);
    // The animator sits on a child object, so the offsetter has to look below its own object to
    // find it.
    EXPECT_EQ(offsetter.animator.Get(), &animator);
    EXPECT_FLOAT_EQ(animator.GetFloat("offset"), k.parameter);
    // Puts the marker value back. A second shift on enabling again would overwrite it with the
    // case's parameter.
    animator.SetFloat("offset", 0.3f);
    offsetter.SetEnabled(false);
    offsetter.SetEnabled(true);
    EXPECT_EQ(animator.GetFloat("offset"), 0.3f) << "once only";
    DestroyImmediate(go);
  }
}

// Covers an object with no animator at all and one whose animator is switched off. Neither may
// cause an error or a log line.
TEST_F(FeedbackTest, WithoutAnEnabledAnimatorTheOffsetDoesNothing) {
  log.Clear();
  GameObject& bare = GameObject::Create("Bare");
  bare.AddComponent<AnimationOffsetter>().offset = 5;
  GameObject& off = GameObject::Create("Off");
  Animator& animator = off.AddComponent<Animator>();
  animator.AddFloat("offset", 0.3f);
  // Switched off before the offsetter is added, so the offsetter never meets it enabled.
  animator.SetEnabled(false);
  off.AddComponent<AnimationOffsetter>().offset = 5;
  EXPECT_EQ(animator.GetFloat("offset"), 0.3f);
  EXPECT_TRUE(log.Lines().empty());
}

// Every triangle of the star faces out of it, as its stored normal says.
TEST(StarMesh, EveryFaceLooksOutward) {
  const Mesh star = looks::Star(0.42f, 0.18f, 0.12f);
  // The mesh has to be valid before the loop uses its indices to read positions and normals.
  ASSERT_EQ(star.Problem(), "");
  ASSERT_EQ(star.TriangleCount(), 40u);
  for (std::size_t t = 0; t < star.indices.size(); t += 3) {
    const Vector3 a = star.positions[star.indices[t]];
    const Vector3 b = star.positions[star.indices[t + 1]];
    const Vector3 c = star.positions[star.indices[t + 2]];
    // The order of the corners decides the sign of the cross product, so a triangle wound the
    // wrong way gives the opposite direction.
    const Vector3 facing = glm::normalize(glm::cross(b - a, c - a));
    // A dot product above 0.999 allows about 2.5 degrees between the direction computed from the
    // corners and the stored normal.
    EXPECT_GT(glm::dot(facing, star.normals[star.indices[t]]), 0.999f) << t / 3;
    // The star is built around the origin, so the vector to a triangle's middle points outward.
    // This catches a face whose winding and stored normal are both reversed, which the check above
    // would accept.
    const Vector3 middle = (a + b + c) / 3.0f;
    EXPECT_GT(glm::dot(facing, middle), 0.0f) << "triangle " << t / 3 << " faces into the star";
  }
}

}  // namespace
}  // namespace level_objects_test
