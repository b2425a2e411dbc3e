// Upgrades: buying levels from the shared price list, the button's state,
// the log lines, levels stored past the end of the list, the types' numbers
// and keys, and what the income's levels pay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/economy/EconomyScene.h"

namespace game::test {
namespace {

// The upgrade card as the player sees it, with pictures recorded by sprite name.
struct Shown {
  bool interactable;
  std::string button;
  std::string coin;
  std::string level;
  std::string cost;
};

// The values fill Shown in the order its fields are declared. Four of them are strings, so
// reordering the fields would swap values without a compile error.
Shown ShownBy(const EconomyScene& scene) {
  return {scene.upgradeButton->interactable(), scene.upgradeImage->sprite(), scene.upgradeCoin->sprite(),
          scene.upgradeLevelText->text(), scene.upgradeCostText->text()};
}

// Compares field by field, so a failure names the part that differs and the remaining parts are
// still checked.
void ExpectShown(const EconomyScene& scene, const Shown& expected) {
  const Shown shown = ShownBy(scene);
  EXPECT_EQ(shown.interactable, expected.interactable);
  EXPECT_EQ(shown.button, expected.button);
  EXPECT_EQ(shown.coin, expected.coin);
  EXPECT_EQ(shown.level, expected.level);
  EXPECT_EQ(shown.cost, expected.cost);
}

// Follows one card through its whole life: 1000 - 100 = 900 after the first purchase, 900 - 200 =
// 700 after the second, then a third attempt that must cost nothing.
TEST(UpgradeTest, TwoLevelsAreSoldFromThePriceListAndThenTheButtonShowsTheMaximum) {
  EconomyScene scene;
  // Stored after the engine exists but before Start, so the card's first state already counts this
  // money.
  kTotalMoney.Set(1000);
  scene.Start();
  // Four entries less the one for level 0 and the closing -1 leave two levels.
  EXPECT_EQ(scene.upgrades().maxUpgradeLevel, 2);
  // The label counts from 1 while the stored level counts from 0, so level 0 reads "Lv 1". The
  // price shown is that of the next level, entry 1.
  ExpectShown(scene, {true, "button", "coin", "Lv 1", "100"});

  // The first purchase goes through a real click, which also proves that the button is wired and
  // no label covers it.
  EXPECT_TRUE(scene.game.Click("OfflineEarningUpgrade"));
  EXPECT_EQ(scene.upgrade().UpgradeLevel(), 1);
  EXPECT_EQ(UpgradeLevelKey("OfflineEarning").Get(), 1);
  EXPECT_EQ(kTotalMoney.Get(), 900);
  EXPECT_TRUE(scene.Logged("OfflineEarning: SetUpgrade: Level 1 with cost of 100"));
  ExpectShown(scene, {true, "button", "coin", "Lv 2", "200"});
  EXPECT_TRUE(scene.upgradeCoin->enabled());

  scene.upgrade().TryUpgrade();
  EXPECT_EQ(kTotalMoney.Get(), 700);
  EXPECT_TRUE(scene.Logged("OfflineEarning: SetUpgrade: Level 2 with cost of 200"));
  ExpectShown(scene, {false, "button-grey", "", "Lv MAX", ""});
  EXPECT_FALSE(scene.upgradeCoin->enabled()) << "no coin at all, not a blank picture";
  // One success notification per purchase, counted before the attempt that must fail.
  EXPECT_EQ(scene.Notifications(engine::HapticNotification::Success), 2);

  scene.upgrade().TryUpgrade();
  EXPECT_TRUE(scene.Logged("OfflineEarning: Max Upgrade reached."));
  EXPECT_EQ(kTotalMoney.Get(), 700);
  EXPECT_EQ(scene.upgrade().UpgradeLevel(), 2);
  // The stored total is right at once, but the label is read only after a second of frames has
  // given it time to follow.
  scene.game.AdvanceSeconds(1.0);
  EXPECT_EQ(scene.money(), "700");
}

// Pins the price comparison at its edge: with a price of 100, 100 is enough and 99 is not.
TEST(UpgradeTest, MoneyEqualToThePriceBuysAndOneShortChangesNothing) {
  struct Case {
    int money;
    bool buys;
  };
  for (const Case c : {Case{100, true}, Case{99, false}}) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    // A new scene for each case. The second expects no stored level, so nothing the first one
    // bought may carry over.
    EconomyScene scene;
    kTotalMoney.Set(c.money);
    scene.Start();
    EXPECT_EQ(scene.upgradeButton->interactable(), c.buys);
    EXPECT_EQ(scene.upgradeCoin->sprite(), c.buys ? "coin" : "coin-grey");
    // Called directly because with 99 the button is not interactable, and the refusal inside
    // TryUpgrade is what is tested.
    scene.upgrade().TryUpgrade();
    EXPECT_EQ(kTotalMoney.Get(), c.buys ? 0 : c.money);
    EXPECT_EQ(scene.upgrade().UpgradeLevel(), c.buys ? 1 : 0);
    EXPECT_EQ(scene.Logged("OfflineEarning: Insufficient resource for upgrade"), !c.buys);
    // A refused purchase must leave the key absent, not write a level of 0.
    EXPECT_EQ(UpgradeLevelKey("OfflineEarning").Has(), c.buys);
  }
}

TEST(UpgradeTest, TheRatioIsTheLevelOverTheLastLevel) {
  // Indexed by level, with 2 as the last: 0/2, 1/2 and 2/2.
  const float ratios[] = {0.0f, 0.5f, 1.0f};
  for (int level = 0; level <= 2; ++level) {
    EconomyScene scene;
    UpgradeLevelKey("OfflineEarning").Set(level);
    scene.Start();
    EXPECT_FLOAT_EQ(scene.upgrade().GetUpgradeRatio(), ratios[level]) << "level " << level;
  }
}

// A damaged store may hold any level: it reads as the nearest real level, and
// nothing is ever looked up past the price list.
TEST(UpgradeTest, AStoredLevelOutsideThePriceListReadsAsTheNearestLevel) {
  struct Case {
    int stored;
    int reads;
    const char* label;
  };
  // The first case is the last valid level and the second is one past it, which pins the upper
  // edge. 57 is far outside, and -3 covers the lower side.
  for (const Case c : {Case{2, 2, "Lv MAX"}, Case{3, 2, "Lv MAX"}, Case{57, 2, "Lv MAX"}, Case{-3, 0, "Lv 1"}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    EconomyScene scene;
    kTotalMoney.Set(1000);
    UpgradeLevelKey("OfflineEarning").Set(c.stored);
    scene.Start();
    EXPECT_EQ(scene.upgrade().UpgradeLevel(), c.reads);
    EXPECT_EQ(scene.upgradeLevelText->text(), c.label);
    // Offline earning is 500 at level 0 and 100 more per level, so a stored 57 must give 700 and a
    // stored -3 must give 500.
    EXPECT_EQ(scene.earning().GetOfflineEarningMoneyValue(), 500 + 100 * c.reads);
    const std::string report = "UpgradeComponent: OfflineEarningUpgradeLevel: stored " + std::to_string(c.stored) +
                               " lies outside 0 to 2; read as " + std::to_string(c.reads);
    // By now the level has been read several times, for the card, the label and the earning, yet
    // the report may appear only once. A valid level must not be reported at all.
    EXPECT_EQ(scene.LinesLike(report), c.stored == c.reads ? 0 : 1) << "reported once";
    scene.upgrade().TryUpgrade();
    if (c.reads == 2) {
      EXPECT_TRUE(scene.Logged("OfflineEarning: Max Upgrade reached."));
      EXPECT_EQ(kTotalMoney.Get(), 1000);
    } else {
      // From -3 the card buys as if from level 0: it pays 100, and the stored -3 is replaced by 1.
      EXPECT_EQ(kTotalMoney.Get(), 900);
      EXPECT_EQ(UpgradeLevelKey("OfflineEarning").Get(), 1);
    }
  }
}

TEST(UpgradeTest, APriceListWithoutLevelsSellsNothing) {
  // Lists of 0, 1 and 2 entries. Taking two off the size would give -2, -1 and 0, so the maximum
  // level has to be held at 0 for the short ones.
  for (const std::vector<int>& costs : {std::vector<int>{}, std::vector<int>{0}, std::vector<int>{0, -1}}) {
    SCOPED_TRACE(std::to_string(costs.size()) + " entries");
    EconomyScene scene;
    scene.plan.upgradeCosts = costs;
    kTotalMoney.Set(1000);
    scene.Start();
    EXPECT_EQ(scene.upgrades().maxUpgradeLevel, 0);
    // Level 0 is already the last level here, so the card shows the maximum from the start.
    EXPECT_EQ(scene.upgradeLevelText->text(), "Lv MAX");
    EXPECT_FALSE(scene.upgradeButton->interactable());
    scene.upgrade().TryUpgrade();
    EXPECT_TRUE(scene.Logged("OfflineEarning: Max Upgrade reached."));
    EXPECT_EQ(kTotalMoney.Get(), 1000);
    // Only lists too short to hold both required entries are reported. {0, -1} is well formed and
    // merely has nothing for sale, so it stays silent.
    EXPECT_EQ(scene.Logged("M_Upgrade: upgradeCosts: " + std::to_string(costs.size()) +
                           " entries (needs level 0 and the closing -1); nothing can be bought"),
              costs.size() < 2);
  }
}

TEST(UpgradeTest, UpgradesOfOneTypeShareTheirStoredLevel) {
  EXPECT_EQ(UpgradeLevelKey(UpgradeComponent::TypeName(UpgradeComponent::UpgradeType::None)).name(),
            "NoneUpgradeLevel");
  EXPECT_EQ(UpgradeLevelKey(UpgradeComponent::TypeName(UpgradeComponent::UpgradeType::OfflineEarning)).name(),
            "OfflineEarningUpgradeLevel");
  EconomyScene scene;
  kTotalMoney.Set(100);
  scene.Start();
  // This card has no widgets and buys nothing itself, so the level 1 it reports can only come from
  // the key it shares with the first card.
  UpgradeComponent& second = scene.upgrade().gameObject().AddComponent<UpgradeComponent>();
  second.type = UpgradeComponent::UpgradeType::OfflineEarning;
  scene.upgrade().TryUpgrade();
  EXPECT_EQ(second.UpgradeLevel(), 1);
}

// The numbers and the keys are what a store written by an older game holds:
// the new types come after the first two and never move them.
TEST(UpgradeTest, EveryTypeKeepsItsNumberAndIsStoredUnderItsOwnKey) {
  using Type = UpgradeComponent::UpgradeType;
  struct Case {
    Type type;
    int number;
    const char* key;
  };
  const Case cases[] = {
      {Type::None, 0, "NoneUpgradeLevel"},
      {Type::OfflineEarning, 1, "OfflineEarningUpgradeLevel"},
      {Type::FinishLinks, 2, "FinishLinksUpgradeLevel"},
      {Type::Income, 3, "IncomeUpgradeLevel"},
  };
  for (const Case& c : cases) {
    // Checked apart from the key because inserting a type in the middle would shift the numbers
    // after it while the keys, built from names, stayed correct.
    EXPECT_EQ(static_cast<int>(c.type), c.number) << c.key;
    EXPECT_EQ(UpgradeLevelKey(UpgradeComponent::TypeName(c.type)).name(), c.key);
  }
}

// Each type's level is its own: buying one leaves the others' keys unwritten,
// and the manager reads each type's level, held inside the price list.
TEST(UpgradeTest, BuyingOneTypeWritesOnlyItsOwnKey) {
  using Type = UpgradeComponent::UpgradeType;
  for (const Type type : {Type::FinishLinks, Type::Income}) {
    const std::string name = UpgradeComponent::TypeName(type);
    SCOPED_TRACE(name);
    EconomyScene scene;
    kTotalMoney.Set(1000);
    scene.Start();
    // Sits on the same object as the offline earning card but has no button, image or label, so a
    // purchase has to work with those references unset.
    UpgradeComponent& card = scene.upgrade().gameObject().AddComponent<UpgradeComponent>();
    card.type = type;
    card.TryUpgrade();
    card.TryUpgrade();
    EXPECT_EQ(kTotalMoney.Get(), 700) << "100 and 200, the shared prices";
    EXPECT_EQ(UpgradeLevelKey(name).Get(), 2);
    EXPECT_EQ(scene.upgrades().LevelOf(type), 2);
    EXPECT_TRUE(scene.Logged(name + ": SetUpgrade: Level 2 with cost of 200"));
    for (const char* other : {"OfflineEarning", "None", "FinishLinks", "Income"}) {
      // Compares text, since name is a std::string. The list includes the scene's own
      // OfflineEarning card, whose mere presence must not write a key.
      if (other != name) {
        EXPECT_FALSE(UpgradeLevelKey(other).Has()) << other;
      }
    }
    UpgradeLevelKey(name).Set(9);  // a damaged store: past the list's last level
    EXPECT_EQ(scene.upgrades().LevelOf(type), 2);
  }
}

// The keys are written after Start and the new values are expected without another frame, so both
// getters must read the store on each call instead of keeping a copy.
TEST(UpgradeTest, TheFinishLinksAndTheIncomeGrowByTheirStepPerLevel) {
  EconomyScene scene;
  scene.Start();
  EXPECT_EQ(scene.upgrades().FinishLinks(), 0);
  EXPECT_EQ(scene.upgrades().IncomePercent(), 0);
  UpgradeLevelKey("FinishLinks").Set(2);
  UpgradeLevelKey("Income").Set(1);
  // Written with the manager's constants, so changing the step per level does not break this test.
  EXPECT_EQ(scene.upgrades().FinishLinks(), 2 * M_Upgrade::kLinksPerLevel);
  EXPECT_EQ(scene.upgrades().IncomePercent(), M_Upgrade::kIncomePercentPerLevel);
}

// WithIncome is static and works on plain numbers, so no scene is needed.
TEST(UpgradeTest, TheIncomeRaisesAnAwardToTheNearestWhole) {
  struct Case {
    int award;
    int percent;
    int paid;
  };
  // 45 with 10 percent is 49.5 and pays 50, while 44 gives 48.4 and pays 48. A negative percentage
  // counts as 0. Doubling the largest int does not fit in an int, so the sum must be limited
  // before it is narrowed.
  const Case cases[] = {
      {100, 0, 100},   {100, 10, 110},  {45, 10, 50},  // 49.5: a half goes up
      {70, 30, 91},    {20, 100, 40},   {0, 50, 0},
      {44, 10, 48},    // 48.4
      {100, -20, 100},  // no negative share
      {2147483647, 100, 2147483647},  // saturates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(M_Upgrade::WithIncome(c.award, c.percent), c.paid) << c.award << " + " << c.percent << "%";
  }
}

// The award for the stars, raised by the income's level; the money bound
// and an empty award list behave as without it.
TEST(UpgradeTest, ACompletedLevelPaysTheIncomesShareOnTopOfItsStars) {
  struct Case {
    int incomeLevel;
    int stars;
    int added;
  };
  // Awards come from the plan's 10, 20, 30, 40 and each income level adds 10 percent: one star at
  // level 2 is 20 + 4 = 24, no stars is 10 + 2 = 12. These numbers depend on that step and must
  // change with it.
  const Case cases[] = {
      {0, 3, 40}, {1, 3, 44}, {2, 3, 48}, {2, 1, 24}, {2, 0, 12}, {7, 2, 36},  // 7 reads as the last level, 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("income level " + std::to_string(c.incomeLevel) + ", " + std::to_string(c.stars) + " stars");
    EconomyScene scene;
    kTotalMoney.Set(1000);
    UpgradeLevelKey("Income").Set(c.incomeLevel);
    scene.Start();
    // Sets the star count directly in place of playing a level.
    scene.star().currentLevelStarCount = c.stars;
    // LevelAward only reports the amount. The total checked below has grown by one award, so
    // asking must not pay.
    EXPECT_EQ(scene.star().LevelAward(), c.added);
    scene.star().CollectMoney();
    EXPECT_EQ(kTotalMoney.Get(), 1000 + c.added);
  }
}

}  // namespace
}  // namespace game::test
