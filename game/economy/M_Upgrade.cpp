#include "game/economy/M_Upgrade.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/base/PrefKeys.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"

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

void Refresh(const engine::Ref<UpgradeComponent>& card) {
  if (UpgradeComponent* upgrade = card.Get()) upgrade->SetUpgradeButtonStatus();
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

// Before the first level is built (the game builds it a moment after the
// scene starts), so the player's chain starts with the links bought.
void M_Upgrade::Start() {
  if (M_Logic* logic = M_Logic::I()) logic->playerExtraLinks = ExtraStartLinks();
}

int M_Upgrade::CostAt(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= upgradeCosts.size()) return -1;
  return upgradeCosts[static_cast<std::size_t>(level)];
}

int M_Upgrade::LevelOf(UpgradeType type) const {
  return std::clamp(UpgradeLevelKey(UpgradeComponent::TypeName(type)).Get(), 0, std::max(maxUpgradeLevel, 0));
}

int M_Upgrade::WithIncome(int award, int percent) {
  const long long raised = (static_cast<long long>(award) * (100 + std::max(percent, 0)) + 50) / 100;
  return static_cast<int>(std::min<long long>(raised, std::numeric_limits<int>::max()));
}

void M_Upgrade::Apply(UpgradeType type) {
  if (type == UpgradeType::StartLinks) ApplyStartLinks();
  // The offline earning and the income are read where they pay out.
}

// The links bought before the first touch join the waiting chain, with the
// pop of any gain; bought at another time, they wait for the next level.
void M_Upgrade::ApplyStartLinks() {
  M_Logic* logic = M_Logic::I();
  if (!logic) return;
  const int extra = ExtraStartLinks();
  const int more = extra - logic->playerExtraLinks;
  logic->playerExtraLinks = extra;
  if (more <= 0 || !WaitsForFirstTouch(LevelInPlay())) return;
  Player* player = PlayerInPlay();
  if (LinkContainer* chain = player ? player->linkContainer.Get() : nullptr) chain->AddPart(more);
}

void M_Upgrade::RefreshCards() {
  for (const engine::Ref<UpgradeComponent>* card : {&offlineEarning, &upgradeComponent_2, &upgradeComponent_3}) {
    Refresh(*card);
  }
  for (const engine::Ref<UpgradeComponent>& card : moreCards) Refresh(card);
}

bool M_Upgrade::WaitsForFirstTouch(const Level* level) {
  if (!level || level->heldOnce) return false;
  return level->IsProgression(Level::Progression::LevelReady) ||
         level->IsProgression(Level::Progression::LevelStart_Stage_1);
}

}  // namespace game
