// The offline earning: the once-a-day panel, its collection and animations,
// and the date key.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Prefs.h"
#include "tests/game/economy/EconomyScene.h"
#include "tests/support/ExpectNear.h"

namespace game::test {
namespace {

// The game's start: the scene runs its first frame, then asks for the check.
void StartGame(EconomyScene& scene) {
  scene.Start();
  scene.earning().CheckOfflineEarning();
}

bool PanelOpen(const EconomyScene& scene) { return scene.earningPanel->activeSelf(); }

TEST(DateKeyTest, TheKeyIsYearMonthDayWithoutLeadingZeros) {
  struct Case {
    engine::CalendarDate date;
    const char* key;
  };
  // Month and day are not padded, so 7 March is 3.7. The stamps seeded in the tests below use the
  // same form.
  const Case cases[] = {
      {{2024, 3, 7}, "2024.3.7"}, {{2025, 12, 31}, "2025.12.31"}, {{1999, 1, 1}, "1999.1.1"}, {{2030, 10, 5}, "2030.10.5"}};
  for (const Case& c : cases) EXPECT_EQ(M_Earning::DateKey(c.date), c.key);
}

TEST(EarningTest, TheFirstStartEverStampsTodayAndOpensNothing) {
  EconomyScene scene;
  StartGame(scene);
  EXPECT_EQ(kLastEarningDate.Get(), "2024.3.7");
  // Two more frames, so that a panel opening late would be caught as well.
  scene.game.Step(2);
  EXPECT_FALSE(PanelOpen(scene));
}

TEST(EarningTest, AStartOnTheDayOfTheLastCollectionOpensNothing) {
  EconomyScene scene;
  kLastEarningDate.Set("2024.3.7");
  StartGame(scene);
  scene.game.Step(2);
  EXPECT_FALSE(PanelOpen(scene));
  EXPECT_EQ(kLastEarningDate.Get(), "2024.3.7");
}

TEST(EarningTest, ANewDayWithUpgradeLevelThreeOpensThePanelAndCollectingAddsEightHundredOnce) {
  EconomyScene scene;
  // The default plan has -1 at index 3. This list puts a cost of 300 there, so the stored level 3
  // has an ordinary entry.
  scene.plan.upgradeCosts = {0, 100, 200, 300, 400, -1};
  kLastEarningDate.Set("2024.3.6");
  UpgradeLevelKey("OfflineEarning").Set(3);
  kTotalMoney.Set(1000);
  StartGame(scene);
  EXPECT_TRUE(PanelOpen(scene));
  // Level 3 gives 800, while the vibration test collects 500 with no level stored, which fits 500
  // plus 100 for each level.
  EXPECT_EQ(scene.earning().GetOfflineEarningMoneyValue(), 800);
  // Long enough for the panel to reach full size, as the animation test at the end measures.
  scene.game.AdvanceSeconds(1.2);

  scene.earning().CollectOfflineEarning();
  scene.earning().CollectOfflineEarning();  // the second press does nothing
  EXPECT_EQ(kTotalMoney.Get(), 1800);
  // The stamp moves from 2024.3.6 to today on collection. Opening the panel does not move it, as
  // the test of the uncollected day shows.
  EXPECT_EQ(kLastEarningDate.Get(), "2024.3.7");
  EXPECT_TRUE(scene.coins->IsPlaying());
  EXPECT_EQ(scene.Notifications(engine::HapticNotification::Success), 1);
  // The two waits bracket the one-second mark: still open at 0.9 s, closed at 1.1 s.
  scene.game.AdvanceSeconds(0.9);
  EXPECT_TRUE(PanelOpen(scene));
  scene.game.AdvanceSeconds(0.2);
  EXPECT_FALSE(PanelOpen(scene)) << "inactive a second after collection";
  EXPECT_EQ(scene.money(), "1800");
}

TEST(EarningTest, WithVibrationOffCollectingDoesNotBuzz) {
  EconomyScene scene;
  kLastEarningDate.Set("2024.3.6");
  kHaptic.Set(0);
  StartGame(scene);
  scene.earning().CollectOfflineEarning();
  EXPECT_EQ(scene.Notifications(engine::HapticNotification::Success), 0);
  // The money still arrives with vibration off. Nothing was stored before, so the total is just
  // the 500 earned.
  EXPECT_EQ(kTotalMoney.Get(), 500);
}

TEST(EarningTest, ANewDayLeftUncollectedOpensThePanelAgainOnTheNextStart) {
  EconomyScene scene;
  kLastEarningDate.Set("2023.12.31");
  StartGame(scene);
  EXPECT_TRUE(PanelOpen(scene));
  // Loading again makes new objects but leaves the store alone, so the old stamp is still there
  // and the check opens the panel a second time.
  scene.Build();  // the game closes without collecting and starts again the same day
  scene.game.Step(1);
  scene.earning().CheckOfflineEarning();
  EXPECT_TRUE(PanelOpen(scene));
  EXPECT_EQ(kLastEarningDate.Get(), "2023.12.31");
}

TEST(EarningTest, AClockSetBackOpensThePanelToo) {
  EconomyScene scene;
  // Two days ahead of the scene's date. A stamp that differs from today opens the panel even when
  // it lies in the future.
  kLastEarningDate.Set("2024.3.9");
  StartGame(scene);
  EXPECT_TRUE(PanelOpen(scene));
}

TEST(EarningTest, AnInactivePanelNeverOpensButTheFirstStartIsStillStamped) {
  for (const char* stored : {"", "2024.3.6"}) {
    SCOPED_TRACE(std::string("stored \"") + stored + "\"");
    EconomyScene scene;
    scene.plan.earningActive = false;
    if (*stored) kLastEarningDate.Set(stored);
    StartGame(scene);
    EXPECT_FALSE(PanelOpen(scene));
    // An inactive panel leaves an existing stamp as it was, so 2024.3.6 stays. Only a store
    // without a stamp receives today's.
    EXPECT_EQ(kLastEarningDate.Get(), *stored ? stored : "2024.3.7");
  }
}

TEST(EarningTest, AfterTheStoreIsClearedTheNextStartIsTheFirstAgain) {
  EconomyScene scene;
  kLastEarningDate.Set("2024.3.1");
  // Left in place, the old stamp would make this a new day and open the panel. With the key gone,
  // the start stamps today instead.
  engine::Prefs::DeleteAll();
  StartGame(scene);
  EXPECT_FALSE(PanelOpen(scene));
  EXPECT_EQ(kLastEarningDate.Get(), "2024.3.7");
}

TEST(EarningTest, ThePanelScalesInAndDarkensAfterHalfASecondAndGoesBackWhenClosed) {
  EconomyScene scene;
  kLastEarningDate.Set("2024.3.6");
  StartGame(scene);
  scene.game.Step(1);  // the panel's own start
  engine::Transform& body = scene.earningBody->transform();
  test_support::ExpectNear(body.localScale(), Vector3(0.0f));
  // Still inside the half-second delay, so neither the size nor the backdrop may have moved yet.
  scene.game.AdvanceSeconds(0.45);
  test_support::ExpectNear(body.localScale(), Vector3(0.0f));
  EXPECT_EQ(scene.earningBackdrop->color().a, 0.0f);
  // Now 1.2 s in all, by which time both animations have ended: full size, and a backdrop three
  // quarters opaque.
  scene.game.AdvanceSeconds(0.75);
  test_support::ExpectNear(body.localScale(), Vector3(1.0f));
  EXPECT_NEAR(scene.earningBackdrop->color().a, 0.75f, 1e-4f);

  // Called on the canvas itself, so the way back is tested without a collection.
  scene.earning().earningCanvas->CloseCanvas();
  // 0.3 s falls in the middle of the shrinking, and the further 0.4 s outlasts it.
  scene.game.AdvanceSeconds(0.3);
  EXPECT_GT(body.localScale().x, 0.0f);
  EXPECT_LT(body.localScale().x, 1.0f);
  scene.game.AdvanceSeconds(0.4);
  test_support::ExpectNear(body.localScale(), Vector3(0.0f));
  EXPECT_NEAR(scene.earningBackdrop->color().a, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
