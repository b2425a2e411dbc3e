// The level bar: its star markers' thresholds and places, their crossings
// up and down with the star count, and the step markers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/game/economy/EconomyScene.h"

namespace game::test {
namespace {

// Starts each test from a scene that has run one frame and a bar that has been initialised, so the
// value is 0, every marker is out and the star count is 0.
class LevelBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Start();
    scene.bar().Initialize();
  }
  // Reads the first three markers, so the scene must have at least three. It also checks that each
  // shows one picture and not both or none; a failure there is recorded and the reading goes on.
  std::array<bool, 3> On() const {
    std::array<bool, 3> on{};
    for (std::size_t i = 0; i < 3; ++i) {
      const StarBar& marker = *scene.starMarkers[i];
      EXPECT_NE(marker.imageOn->enabled(), marker.imageOff->enabled()) << "marker " << i << " shows one picture";
      on[i] = marker.imageOn->enabled();
    }
    return on;
  }
  int Stars() const { return scene.star().currentLevelStarCount; }
  float PulseScale(std::size_t i) const { return scene.starMarkers[i]->imageOn->transform().localScale().x; }

  EconomyScene scene;
};

TEST_F(LevelBarTest, TheMarkersSitAtThreeTenthsFiftyFiveHundredthsAndEightTenthsOfTheBar) {
  const float thresholds[] = {0.3f, 0.55f, 0.8f};
  // Each place is the threshold times the bar's width of 382, so 0.55 gives 210.1.
  const float xs[] = {114.6f, 210.1f, 305.6f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(scene.starMarkers[i]->threshold, thresholds[i]);
    EXPECT_NEAR(scene.starMarkers[i]->rectTransform->anchoredPosition().x, xs[i], 1e-3f);
    EXPECT_EQ(scene.starMarkers[i]->rectTransform->anchoredPosition().y, 0.0f);
  }
  EXPECT_EQ(scene.slider->value(), 0.0f);
  EXPECT_EQ(On(), (std::array<bool, 3>{false, false, false}));
}

// One call in a sequence: each move starts from the markers and stars that the one before it left,
// so the order of the table matters.
struct Move {
  float value;
  std::array<bool, 3> on;
  int stars;
};

TEST_F(LevelBarTest, CrossingAMarkerUpAddsAStarAndCrossingItDownTakesItAway) {
  // For example, 0.6 lies past 0.3 and 0.55 but short of 0.8, which makes two stars; going on to
  // 0.5 falls below 0.55 and leaves one.
  const Move moves[] = {
      {0.29f, {false, false, false}, 0},
      {0.3f, {true, false, false}, 1},   // exactly at the threshold counts
      {0.9f, {true, true, true}, 3},
      {0.1f, {false, false, false}, 0},  // all three off in one call
      {0.6f, {true, true, false}, 2},
      {0.5f, {true, false, false}, 1},
      {0.55f, {true, true, false}, 2},   // up again: the star comes back
      {1.0f, {true, true, true}, 3},
      {0.0f, {false, false, false}, 0},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE("value " + std::to_string(m.value));
    scene.bar().SetSliderValue(m.value);
    EXPECT_EQ(On(), m.on);
    EXPECT_EQ(Stars(), m.stars);
  }
}

TEST_F(LevelBarTest, AMarkerPulsesEachTimeItIsReachedAndIsBackToSizeWhenItGoesOut) {
  // The second pass shows that the pulse plays again on each new crossing and not just on the
  // first.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    scene.bar().SetSliderValue(0.6f);
    scene.game.AdvanceSeconds(0.1);  // the middle of the 0.2 s pulse
    // The curve is at its top value of 1 here, which makes the marker a quarter larger.
    EXPECT_NEAR(PulseScale(1), 1.25f, 0.02f);
    // 0.5 is below the middle marker's 0.55, so it goes out halfway through its pulse and must be
    // back to size at once, with no frame in between.
    scene.bar().SetSliderValue(0.5f);
    EXPECT_FLOAT_EQ(PulseScale(1), 1.0f);
    // Longer than the whole 0.2 s pulse, so one that was still running would show.
    scene.game.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(PulseScale(1), 1.0f) << "the killed pulse moves it no more";
  }
}

TEST_F(LevelBarTest, TheSameValueAdjustsNothing) {
  scene.bar().SetSliderValue(0.4f);
  ASSERT_EQ(Stars(), 1);
  // Changed without the bar knowing. Had the bar worked out its markers afresh, the next call
  // would light the first one and count a star again.
  scene.star().currentLevelStarCount = 0;  // as the game flow does when a level starts
  scene.starMarkers[0]->imageOn->SetEnabled(false);
  scene.starMarkers[0]->imageOff->SetEnabled(true);
  scene.bar().SetSliderValue(0.4f);
  EXPECT_EQ(Stars(), 0);
  EXPECT_FALSE(scene.starMarkers[0]->imageOn->enabled());
}

TEST_F(LevelBarTest, TheCountNeverGoesBelowZero) {
  scene.bar().SetSliderValue(0.9f);
  // Three markers are lit but only one star is counted. Taking off one for each marker would end
  // at -2, so the count has to stop at 0.
  scene.star().currentLevelStarCount = 1;
  scene.bar().SetSliderValue(0.1f);
  EXPECT_EQ(Stars(), 0);
  EXPECT_EQ(On(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(LevelBarTest, InitializeTakesTheBarBackToZeroAndPutsEveryMarkerOut) {
  scene.bar().SetSliderValue(0.85f);
  scene.bar().Initialize();
  EXPECT_EQ(scene.slider->value(), 0.0f);
  EXPECT_EQ(On(), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(Stars(), 0);
}

// The two counts next to the limit matter most: nine markers stay visible and ten are hidden. With
// no steps the loop checks nothing, and the case shows only that an empty list is accepted.
TEST(LevelBarStepsTest, TheStepMarkersHideOnlyWhenThereAreAtLeastTen) {
  for (const int count : {0, 9, 10, 12}) {
    SCOPED_TRACE(std::to_string(count) + " steps");
    EconomyScene scene;
    scene.plan.levelBarSteps = count;
    scene.Start();
    scene.bar().Initialize();
    for (const engine::Ref<Step>& step : scene.steps) EXPECT_EQ(step->image->enabled(), count < 10);
  }
}

TEST(LevelBarStarsTest, AFourthMarkerIsHiddenAndNeverCounted) {
  EconomyScene scene;
  scene.plan.levelBarStars = 4;
  scene.Start();
  scene.bar().Initialize();
  EXPECT_TRUE(scene.Logged("LevelBar: stars[3]: no star point past the third; the marker is hidden"));
  EXPECT_FALSE(scene.starMarkers[3]->gameObject().activeSelf());
  // The full bar passes every threshold, so a fourth marker that counted would make four stars.
  scene.bar().SetSliderValue(1.0f);
  EXPECT_EQ(scene.star().currentLevelStarCount, 3);
}

}  // namespace
}  // namespace game::test
