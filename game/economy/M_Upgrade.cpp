#include "game/economy/M_Upgrade.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "engine/core/Log.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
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
  m_events = GameEvents::Subscribe([self = engine::Ref<M_Upgrade>(this)](const GameEvent& event) {
    if (M_Upgrade* upgrades = self.Get()) upgrades->Hear(event);
  });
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

// The player's chain only: the bonus is the player's purchase, and the
// enemy's chain races on as before. The finish line fires for the first
// chain across it, so in a race the bonus is the winner's reward. The links
// come after the event, through the chain's own growth, one every tenth of a
// second.
void M_Upgrade::Hear(const GameEvent& event) {
  const FinishReached* finish = std::get_if<FinishReached>(&event);
  if (!finish || finish->owner != Owner::Player_1) return;
  const int links = FinishLinks();
  Player* player = PlayerInPlay();
  LinkContainer* chain = player ? player->linkContainer.Get() : nullptr;
  if (links > 0 && chain) chain->AddPartLoop(links);
}

void M_Upgrade::RefreshCards() {
  for (const engine::Ref<UpgradeComponent>* card : {&offlineEarning, &upgradeComponent_2, &upgradeComponent_3}) {
    Refresh(*card);
  }
  for (const engine::Ref<UpgradeComponent>& card : moreCards) Refresh(card);
}

void M_Upgrade::PulseCards(UpgradeType type) const {
  const auto pulse = [type](const engine::Ref<UpgradeComponent>& card) {
    UpgradeComponent* upgrade = card.Get();
    if (upgrade && upgrade->type == type) upgrade->Pulse();
  };
  for (const engine::Ref<UpgradeComponent>* card : {&offlineEarning, &upgradeComponent_2, &upgradeComponent_3}) {
    pulse(*card);
  }
  for (const engine::Ref<UpgradeComponent>& card : moreCards) pulse(card);
}

bool M_Upgrade::WaitsForFirstTouch(const Level* level) {
  if (!level || level->heldOnce) return false;
  return level->IsProgression(Level::Progression::LevelReady) ||
         level->IsProgression(Level::Progression::LevelStart_Stage_1);
}

}  // namespace game
