#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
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

}  // namespace
