#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/ExpectedLines.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// Starts a tween in Update and reads the value in LateUpdate of the same frame.
struct Fader : Component {
  float value = 0;
  float seenInLate = -1;
  Tween tween;
  void Start() override {
    tween = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.1f)
                .SetEase(Ease::Linear)
                .SetTarget(*this);
  }
  void LateUpdate() override { seenInLate = value; }
};

TEST(TweenSystem, AdvancesInPhaseFiveAndDiesWithTheScene) {
  AssemblySettings settings;
  settings.targetFrameRate = 100;
  test_support::HeadlessGame game([] { GameObject::Create("fader").AddComponent<Fader>(); }, settings);
  Engine& engine = game.engine();
  TweenSystem& tweens = game.assembly().tweens();
  engine.Frame();
  Fader* f = Find("fader")->GetComponent<Fader>();
  EXPECT_NEAR(f->seenInLate, 0.1f, 1e-5f) << "a tween made before phase 5 advances in that frame";
  const Tween old = f->tween;
  LoadScene(0);
  EXPECT_FALSE(old.IsActive()) << "a reload kills the old scene's tweens";
  Time::SetTimeScale(0.5f);
  engine.Frame();
  EXPECT_EQ(tweens.manager().ActiveCount(), 1u);
  engine.RunFrames(18);  // 19 frames at half speed: 0.095 s of the new tween's 0.1 s
  EXPECT_TRUE(Find("fader")->GetComponent<Fader>()->tween.IsActive());
  engine.Frame();
  EXPECT_FALSE(Find("fader")->GetComponent<Fader>()->tween.IsActive());
}

// A setter or a completion that reaches through a stale handle: one line
// naming the tween's target, that tween given up, the other tweens go on.
TEST(TweenSystem, AStaleHandleReachedInASetterOrACompletionIsAbandoned) {
  AssemblySettings settings;
  settings.targetFrameRate = 100;
  test_support::HeadlessGame game(settings);
  TweenSystem& tweens = game.assembly().tweens();
  GameObject& gone = GameObject::Create("gone");
  const Ref<Transform> stale = &gone.transform();
  DestroyImmediate(gone);
  Fader& f = GameObject::Create("fader").AddComponent<Fader>();
  const std::string tail = " reached through a stale Ref<Transform>; the callback was abandoned";
  const test::ExpectedLines expected({"Stale handle: Fader on \"fader\" in tween complete" + tail,
                                      "Stale handle: Fader on \"fader\" in tween getter or setter" + tail});
  bool completedOn = false;
  float other = 0.0f;
  Tweens::To([] { return 0.0f; }, [stale](float v) { stale->SetPosition(Vector3(v)); }, 1.0f, 0.1f).SetTarget(f);
  Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.05f)
      .SetTarget(f)
      .OnComplete([&] {
        stale->SetPosition(Vector3(1.0f));
        completedOn = true;
      });
  game.Step(6);
  EXPECT_EQ(game.logLines().size(), 2u);
  EXPECT_FLOAT_EQ(other, 1.0f);  // the completion's end value was written first
  EXPECT_FALSE(completedOn);
  EXPECT_EQ(tweens.manager().ActiveCount(), 1u);  // the fader's own tween, still running
  game.Step(10);
  EXPECT_FLOAT_EQ(f.value, 1.0f);
}

}  // namespace
