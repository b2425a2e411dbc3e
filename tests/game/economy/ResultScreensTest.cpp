// The complete screen's stars and sliding panel, the fail screen's line and
// the reset button.
#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "tests/game/economy/EconomyScene.h"
#include "tests/support/ExpectNear.h"

namespace game::test {
namespace {

float FillOf(const EconomyScene& scene, int i) { return scene.starImage(i).fillAmount(); }

TEST(CompleteCanvasTest, TheFirstShowingFillsTheStarsAndLaterShowingsDoNot) {
  EconomyScene scene;
  scene.Start();
  // Set before the screen is shown: two stars fill the first two pictures and pick entry 2 of the
  // texts.
  scene.star().currentLevelStarCount = 2;
  scene.completeScreen->SetActive(true);
  scene.game.AdvanceSeconds(1.7);
  EXPECT_EQ(FillOf(scene, 0), 1.0f);
  EXPECT_EQ(FillOf(scene, 1), 1.0f);
  EXPECT_EQ(scene.levelEndText->text(), "Great");

  scene.completeScreen->SetActive(false);
  // Emptied by hand, so that a second filling would be seen. The 2.5 s wait below is longer than
  // the 1.7 s the first one was given.
  for (int i = 0; i < 3; ++i) scene.starImage(i).SetFillAmount(0.0f);
  scene.completeScreen->SetActive(true);
  scene.game.AdvanceSeconds(2.5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FillOf(scene, i), 0.0f) << "star " << i;
}

TEST(CompleteCanvasTest, ThePanelSlidesInFromItsStartEveryTimeAndRestsAtTheOrigin) {
  EconomyScene scene;
  scene.Start();
  const Vector2 start(scene.plan.panelStart.x, scene.plan.panelStart.y);
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    scene.completeScreen->SetActive(true);
    // No frame has run since the screen was shown, so the panel must be put at its start by the
    // showing itself. Otherwise it would be seen at rest for a moment.
    test_support::ExpectNear(scene.completePanel->anchoredPosition(), start, 1e-4f);
    // Half of the 0.75 s slide. The first showing then runs the other half to the end, while the
    // second is cut off here.
    scene.game.AdvanceSeconds(0.375);
    const Vector2 midway = scene.completePanel->anchoredPosition();
    EXPECT_GT(midway.y, start.y);
    EXPECT_LT(midway.y, 0.0f);
    if (showing == 0) {
      scene.game.AdvanceSeconds(0.375);
      test_support::ExpectNear(scene.completePanel->anchoredPosition(), Vector2(0.0f), 1e-4f);
    }
    // Hidden before the slide ends (the second time), the panel rests at the origin too.
    scene.completeScreen->SetActive(false);
    // Checked at once and again after half a second, because a slide still running on the hidden
    // screen would move the panel away from the origin.
    test_support::ExpectNear(scene.completePanel->anchoredPosition(), Vector2(0.0f), 1e-4f);
    scene.game.AdvanceSeconds(0.5);
    test_support::ExpectNear(scene.completePanel->anchoredPosition(), Vector2(0.0f), 1e-4f);
  }
}

TEST(FailCanvasTest, TheLineIsDrawnOnTheFirstShowingAndKeptUntilTheSceneIsLoadedAgain) {
  EconomyScene scene;
  // With a single entry the draw can have only one result.
  scene.plan.humiliationTexts = {"First line"};
  scene.Start();
  EXPECT_EQ(scene.failText->text(), "") << "nothing before the screen shows";
  scene.failScreen->SetActive(true);
  scene.game.Step(1);
  EXPECT_EQ(scene.failText->text(), "First line");
  scene.failScreen->SetActive(false);
  // The list is replaced while the screen is hidden, so a second draw would show the new line.
  scene.star().humiliationTexts = {"Second line"};
  scene.failScreen->SetActive(true);
  scene.game.Step(1);
  EXPECT_EQ(scene.failText->text(), "First line");
}

TEST(ResetButtonTest, ResettingWipesEveryStoredValueAndBuildsTheSceneAgain) {
  EconomyScene scene;
  // Rewards of zero keep star money out of the total that is checked after the reset.
  scene.plan.starToMoney = {0, 0, 0, 0};
  kLevelNumber.Set(7);
  kTotalMoney.Set(4200);
  kHaptic.Set(0);
  kAudio.Set(0);
  kLastEarningDate.Set("2024.3.1");
  // Every value is stored before Start, so the first scene begins with them and the reset has
  // something to wipe.
  UpgradeLevelKey("OfflineEarning").Set(2);
  kTotalCoin.Set(9);
  kTotalGold.Set(11);
  scene.Start();
  const M_Star* before = &scene.star();
  ASSERT_TRUE(scene.game.Click("ResetButton"));
  // The frame after the click lets the new scene start before its values are read.
  scene.game.Step(1);
  // The date key is left out because it holds text, which the integer check below does not fit.
  for (const char* key : {"LevelNumber", "TotalMoney", "HAPTIC", "AUDIO", "OfflineEarningUpgradeLevel", "TotalCoin",
                          "TotalGold"}) {
    // The new scene's managers write back only what the first start writes: money 0, gold 0, today's stamp.
    EXPECT_TRUE(!engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key, -1) == 0) << key;
  }
  EXPECT_EQ(kLevelNumber.Get(), 0);
  // Both switches were stored as 0, which is off. With their keys wiped they read as on, so this
  // also shows that no 0 was written back.
  EXPECT_TRUE(kHaptic.IsOn());
  EXPECT_TRUE(kAudio.IsOn());
  EXPECT_EQ(UpgradeLevelKey("OfflineEarning").Get(), 0);
  // The new manager has another address. The old pointer is only compared and must not be
  // dereferenced after the reload.
  EXPECT_NE(&scene.star(), before) << "the scene was built again";
  EXPECT_EQ(scene.money(), "0");
}

}  // namespace
}  // namespace game::test
