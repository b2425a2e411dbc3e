// The reference demo on the harness: the ball falls onto the bumper, the
// contact kicks it and starts the flash routine, the colour tween runs, the
// delayed call puts the colour back, and every hit is added to the count in
// the preference store.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "tests/support/HeadlessGame.h"
#include "tools/demos/Demo.h"

namespace {

using namespace engine;

// What the store holds it under: a store written by an earlier run reads the same.
constexpr const char* kStoredHits = "DemoBumperHits";
const Color kRest(0.25f, 0.35f, 0.85f, 1.0f);
const Color kFlash(1.0f, 0.85f, 0.2f, 1.0f);

class ReferenceDemo : public ::testing::Test {
 protected:
  ReferenceDemo() { game.assembly().prefs().SetInt(kStoredHits, 5); }  // earlier runs' hits

  std::string Describe() const { return demo.describe(); }
  Color PaddleColor() { return Find("Bumper")->GetComponent<MeshRenderer>()->material().MainColor(); }
  int StoredHits() { return game.assembly().prefs().GetInt(kStoredHits, -1); }
  // Frames until the bumper has been hit `hits` times in all, at most `limit`.
  int StepUntilHits(int hits, int limit) {
    const std::string said = "the ball hit the bumper " + std::to_string(hits) + " times";
    int frames = 0;
    while (Describe().find(said) == std::string::npos && frames < limit) {
      game.Step();
      ++frames;
    }
    return frames;
  }

  const demos::Demo& demo = *demos::FindDemo("reference");
  test_support::HeadlessGame game{demo.build};
};

TEST_F(ReferenceDemo, TheBallMeetsTheBumperWhenGravitySaysAndIsKickedBackUp) {
  ASSERT_LT(StepUntilHits(1, 200), 200);
  // The ball's bottom starts 2 m above the paddle; after n steps of 0.02 s it
  // has fallen 9.81 x 0.02^2 x n (n + 1) / 2, which passes 2 m at step 32.
  // The next step's collision pass finds the contact: step 33, at 0.66 s,
  // which falls on frame 80 (as falling-body lands the step after).
  EXPECT_EQ(game.frameCount(), 80u);
  EXPECT_NEAR(Find("Ball")->GetComponent<Rigidbody>()->velocity().y, 6.0f, 0.2f) << "the kick";
  EXPECT_EQ(StoredHits(), 6) << "stored at once, on top of the 5 already there";
  EXPECT_EQ(PaddleColor(), kRest);
}

// After the hit's frame: 6 frames of the 0.05 s wait, then the 0.15 s tween
// (18 frames, advancing in the frame it was made), then the delayed reset
// 0.5 s after it was scheduled, 66 frames after the hit.
TEST_F(ReferenceDemo, TheRoutineTweensTheColourAndTheDelayedCallResetsIt) {
  ASSERT_LT(StepUntilHits(1, 200), 200);
  game.Step(5);
  EXPECT_EQ(PaddleColor(), kRest) << "still waiting";
  game.Step(9);  // 9 of the tween's 18 frames
  const Color halfway = LerpColor(kRest, kFlash, EvaluateEase(Ease::OutQuad, 0.5f));
  EXPECT_NEAR(PaddleColor().r, halfway.r, 1e-4f);
  EXPECT_NEAR(PaddleColor().g, halfway.g, 1e-4f);
  EXPECT_NEAR(PaddleColor().b, halfway.b, 1e-4f);
  EXPECT_NE(Describe().find("flashes done 0, colour resets 0"), std::string::npos) << Describe();
  game.Step(9);
  EXPECT_EQ(PaddleColor(), kFlash);
  EXPECT_NE(Describe().find("flashes done 1, colour resets 0"), std::string::npos) << Describe();
  game.Step(42);  // 65 frames after the hit
  EXPECT_EQ(PaddleColor(), kFlash);
  game.Step();
  EXPECT_EQ(PaddleColor(), kRest);
  EXPECT_NE(Describe().find("flashes done 1, colour resets 1"), std::string::npos) << Describe();
  EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
}

// Each kick sends the ball up at 6 m/s, so it comes back about 2 x 6 / 9.81 =
// 1.22 s later: hits near 0.66, 1.9, 3.1 and 4.3 s, the last one reset 0.55 s
// after it, before 5 s.
TEST_F(ReferenceDemo, EveryHitIsCountedFlashedResetAndStored) {
  game.AdvanceSeconds(5.0);
  EXPECT_EQ(Describe(),
            "reference: the ball hit the bumper 4 times; flashes done 4, colour resets 4; stored DemoBumperHits = 9");
  EXPECT_EQ(StoredHits(), 9);
  EXPECT_EQ(PaddleColor(), kRest);
  EXPECT_TRUE(game.logLines().empty()) << game.logLines().front();
}

}  // namespace
