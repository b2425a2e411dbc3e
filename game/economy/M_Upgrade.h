#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/Accessor.h"
#include "game/base/GameEvents.h"
#include "game/economy/UpgradeComponent.h"

namespace game {

class Level;

// The price list every upgrade shares, the coin pictures, the upgrades, and
// what their levels do (the reasons: docs/tuning.md, "Economy"):
// - OfflineEarning: M_Earning adds 100 a level to the daily earning;
// - FinishLinks: the player's chain gains kLinksPerLevel links a level as it
//   crosses the finish line, one every tenth of a second, so it climbs the
//   stairs further;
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
  engine::Ref<UpgradeComponent> upgradeComponent_2;  // in the game: the finish links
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
  int FinishLinks() const { return kLinksPerLevel * LevelOf(UpgradeType::FinishLinks); }
  int IncomePercent() const { return kIncomePercentPerLevel * LevelOf(UpgradeType::Income); }
  // `award` raised by `percent`, rounded to the nearest whole (halves up).
  static int WithIncome(int award, int percent);

  // Every card shows what the money buys now.
  void RefreshCards();
  // Every card of the type pops its level label (a purchase).
  void PulseCards(UpgradeType type) const;

  // Whether `level` is built and waits for the player's first touch: the
  // time the shop is open.
  static bool WaitsForFirstTouch(const Level* level);

 protected:
  void SetUp() override;

 private:
  void Hear(const GameEvent& event);
  GameEvents::Subscription m_events;  // the finish line crossed
};

}  // namespace game
