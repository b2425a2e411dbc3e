#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/Accessor.h"
#include "game/economy/UpgradeComponent.h"

namespace game {

class Level;

// The price list every upgrade shares, the coin pictures, the upgrades, and
// what their levels do:
// - OfflineEarning: M_Earning adds 100 a level to the daily earning;
// - StartLinks: the player's chain starts each level kLinksPerLevel links
//   longer a level; bought while a level waits for its first touch, the
//   waiting chain grows at once;
// - Income: a completed level pays kIncomePercentPerLevel percent more a
//   level (M_Star::LevelAward).
class M_Upgrade : public Manager<M_Upgrade> {
 public:
  using UpgradeType = UpgradeComponent::UpgradeType;
  static constexpr const char* kSceneObjectName = "M_Upgrade";
  static constexpr int kLinksPerLevel = 1;
  static constexpr int kIncomePercentPerLevel = 10;

  std::string coinImageEnabled;   // sprite: the next level can be bought
  std::string coinImageDisabled;  // sprite: it cannot
  engine::Ref<UpgradeComponent> offlineEarning;  // its level raises the offline earning
  engine::Ref<UpgradeComponent> upgradeComponent_2;  // in the game: the start links
  engine::Ref<UpgradeComponent> upgradeComponent_3;  // in the game: the income
  // More cards for the same upgrades (the shop before a level's first
  // touch): a type's cards share its stored level, and all are refreshed
  // together.
  std::vector<engine::Ref<UpgradeComponent>> moreCards;
  // Entry 0 belongs to level 0; entry k is the price of level k; the last is
  // -1, "no level follows".
  std::vector<int> upgradeCosts;
  int maxUpgradeLevel = 0;  // entries of upgradeCosts - 2, set on creation

  // The entry for `level`, or -1 ("no level follows") off either end of the list.
  int CostAt(int level) const;

  // The stored level of a type, held inside 0 .. maxUpgradeLevel (the
  // type's cards report a damaged value).
  int LevelOf(UpgradeType type) const;
  int ExtraStartLinks() const { return kLinksPerLevel * LevelOf(UpgradeType::StartLinks); }
  int IncomePercent() const { return kIncomePercentPerLevel * LevelOf(UpgradeType::Income); }
  // `award` raised by `percent`, rounded to the nearest whole (halves up).
  static int WithIncome(int award, int percent);

  // Puts the stored level of `type` to work; UpgradeComponent calls it after
  // every write of a level.
  void Apply(UpgradeType type);
  // Every card shows what the money buys now.
  void RefreshCards();

  // Whether `level` is built and waits for the player's first touch: the
  // time to shop before it, and the only time a bought link joins the chain.
  static bool WaitsForFirstTouch(const Level* level);

  void Start() override;

 protected:
  void SetUp() override;

 private:
  void ApplyStartLinks();
};

}  // namespace game
