// Coins and gold: two stored totals with no bound.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/economy/EconomyScene.h"

namespace game::test {
namespace {

// Banking adds the level's coins to the total and clears them, so 40 plus 7 gives 47 and a second
// call has nothing left to add.
TEST(CoinTest, TheStoredTotalIsCopiedAtStartAndLevelCoinsAreBankedOnce) {
  EconomyScene scene;
  // Seeded before Start, because totalCoin is a copy taken from the store at that moment.
  kTotalCoin.Set(40);
  scene.Start();
  EXPECT_EQ(scene.coin().totalCoin, 40);
  scene.coin().SetLevelCoin(7);
  scene.coin().AcquireLevelCoin();
  scene.coin().AcquireLevelCoin();  // the second adds 0
  EXPECT_EQ(kTotalCoin.Get(), 47);
  EXPECT_EQ(scene.coin().totalCoin, 47);
  EXPECT_EQ(scene.coin().LevelCoin(), 0);
}

TEST(CoinTest, BankingNoCoinsWritesTheTotalBackAndCoinsHaveNoBound) {
  EconomyScene scene;
  scene.Start();
  // Has tells a missing key from a stored 0: starting alone leaves the key out, and banking
  // creates it.
  ASSERT_FALSE(kTotalCoin.Has());
  scene.coin().AcquireLevelCoin();
  EXPECT_TRUE(kTotalCoin.Has());
  EXPECT_EQ(kTotalCoin.Get(), 0);
  scene.coin().SetLevelCoin(250000);
  scene.coin().AcquireLevelCoin();
  EXPECT_EQ(kTotalCoin.Get(), 250000);
  scene.coin().SetLevelCoin(5);
  // The 5 pending coins are dropped here, so the banking that follows adds 0.
  scene.coin().ResetLevelCoin();
  scene.coin().AcquireLevelCoin();
  EXPECT_EQ(kTotalCoin.Get(), 250000);
}

TEST(GoldTest, EveryLabelShowsTheTotalFromCreationAndAfterEachWrite) {
  for (const int labels : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(labels) + " labels");
    EconomyScene scene;
    scene.plan.goldLabels = labels;
    kTotalGold.Set(12);
    // No frame is stepped after Build, so the labels must show 12 already. With no labels both
    // loops are empty and only the stored total is checked.
    scene.Build();
    for (const engine::Ref<engine::Text>& text : scene.goldTexts) EXPECT_EQ(text->text(), "12");
    scene.gold().SetTotalGold(300000);
    EXPECT_EQ(kTotalGold.Get(), 300000);
    EXPECT_EQ(scene.gold().TotalGold(), 300000);
    for (const engine::Ref<engine::Text>& text : scene.goldTexts) EXPECT_EQ(text->text(), "300000");
  }
}

}  // namespace
}  // namespace game::test
