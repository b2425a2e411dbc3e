#include "game/economy/M_Upgrade.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

namespace {

// One line for a price list that cannot work as one: too short, not closed
// by -1, or a -1 (or another negative price) before the end.
void CheckCosts(const std::vector<int>& costs) {
  if (costs.size() < 2) {
    engine::Log("M_Upgrade: upgradeCosts: " + std::to_string(costs.size()) +
                " entries (needs level 0 and the closing -1); nothing can be bought");
    return;
  }
  if (costs.back() != -1) engine::Log("M_Upgrade: upgradeCosts: the last entry is not -1; it is never sold");
  for (std::size_t k = 1; k + 1 < costs.size(); ++k) {
    if (costs[k] < 0) {
      engine::Log("M_Upgrade: upgradeCosts[" + std::to_string(k) + "]: " + std::to_string(costs[k]) +
                  " is not a price; the upgrades stop before it");
      return;
    }
  }
}

}  // namespace

// The last level is the one before the closing -1; a negative price earlier
// in a damaged list ends the levels there.
void M_Upgrade::SetUp() {
  CheckCosts(upgradeCosts);
  maxUpgradeLevel = std::max(0, static_cast<int>(upgradeCosts.size()) - 2);
  for (int k = 1; k <= maxUpgradeLevel; ++k) {
    if (upgradeCosts[static_cast<std::size_t>(k)] < 0) {
      maxUpgradeLevel = k - 1;
      break;
    }
  }
}

int M_Upgrade::CostAt(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= upgradeCosts.size()) return -1;
  return upgradeCosts[static_cast<std::size_t>(level)];
}

}  // namespace game
