#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/Accessor.h"
#include "game/economy/UpgradeComponent.h"

namespace game {

// The price list every upgrade shares, the coin pictures, and the upgrades.
class M_Upgrade : public Manager<M_Upgrade> {
 public:
  static constexpr const char* kSceneObjectName = "M_Upgrade";

  std::string coinImageEnabled;   // sprite: the next level can be bought
  std::string coinImageDisabled;  // sprite: it cannot
  engine::Ref<UpgradeComponent> offlineEarning;  // its level raises the offline earning
  engine::Ref<UpgradeComponent> upgradeComponent_2;
  engine::Ref<UpgradeComponent> upgradeComponent_3;
  // Entry 0 belongs to level 0; entry k is the price of level k; the last is
  // -1, "no level follows".
  std::vector<int> upgradeCosts;
  int maxUpgradeLevel = 0;  // entries of upgradeCosts - 2, set on creation

  // The entry for `level`, or -1 ("no level follows") off either end of the list.
  int CostAt(int level) const;

 protected:
  void SetUp() override;
};

}  // namespace game
