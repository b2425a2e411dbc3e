/*
 * Sells upgrade levels and draws the card that offers them. A purchase runs from TryUpgrade, which
 * checks the price and takes the money through M_Star, to SetUpgradeLevel, which stores the level,
 * and on to ApplyUpgrade, which redraws this card and pulses the cards of its type. Level and
 * money are read afresh at each use, so the order of the writes decides what the redraw shows.
 */
#include "game/economy/UpgradeComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/M_Ease.h"
#include "game/base/PrefKeys.h"
#include "game/economy/M_Star.h"
#include "game/economy/M_Upgrade.h"
#include "game/menus/M_Haptic.h"

namespace game {

std::string UpgradeComponent::TypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::None: return "None";
    case UpgradeType::OfflineEarning: return "OfflineEarning";
    case UpgradeType::FinishLinks: return "FinishLinks";
    case UpgradeType::Income: return "Income";
  }
  // A number outside the enum becomes its decimal text: 7 gives "7", and so a level key of its
  // own.
  return std::to_string(static_cast<std::int32_t>(type));
}

int UpgradeComponent::UpgradeLevel() const {
  const PrefKey<int> key = UpgradeLevelKey(Name());
  const int stored = key.Get();
  const M_Upgrade* upgrades = M_Upgrade::I();
  // Without M_Upgrade there is no upper bound, and only negative values are corrected.
  const int last = upgrades ? upgrades->maxUpgradeLevel : std::max(stored, 0);
  // With 5 as the last level, a stored 9 reads as 5 and a stored -2 as 0; the store itself is not
  // changed.
  const int level = std::clamp(stored, 0, std::max(last, 0));
  if (level != stored && !m_reportedStoredLevel) {
    m_reportedStoredLevel = true;
    engine::Log("UpgradeComponent: " + key.name() + ": stored " + std::to_string(stored) + " lies outside 0 to " +
                std::to_string(last) + "; read as " + std::to_string(level));
  }
  return level;
}

void UpgradeComponent::SetUpgradeLevel(int value) {
  // Stored first, because ApplyUpgrade reads the level back from the store.
  UpgradeLevelKey(Name()).Set(value);
  ApplyUpgrade();
}

void UpgradeComponent::TryUpgrade() {
  const M_Upgrade* upgrades = M_Upgrade::I();
  M_Star* stars = M_Star::I();
  if (!upgrades || !stars) return;
  const int level = UpgradeLevel();
  if (level >= upgrades->maxUpgradeLevel) {
    engine::Log(Name() + ": Max Upgrade reached.");
    return;
  }
  // M_Upgrade ends the levels before any negative price, so this one is at least 0. With costs 0,
  // 100, 250, -1 the last level is 2, and going from level 1 costs 250.
  const int price = upgrades->CostAt(level + 1);
  const int money = stars->TotalMoney();
  if (money < price) {
    engine::Log(Name() + ": Insufficient resource for upgrade");
    return;
  }
  // The money goes before the level is stored: the redraw that follows must judge the next price
  // by what is left.
  stars->SetTotalMoney(money - price);
  SetUpgradeLevel(level + 1);
}

void UpgradeComponent::ApplyUpgrade() {
  const M_Upgrade* upgrades = M_Upgrade::I();
  const int level = UpgradeLevel();
  const int cost = upgrades ? upgrades->CostAt(level) : -1;
  engine::Log(Name() + ": SetUpgrade: Level " + std::to_string(level) + " with cost of " + std::to_string(cost));
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactSuccess();
  SetUpgradeButtonStatus();
  if (upgrades) upgrades->PulseCards(type);
}

void UpgradeComponent::Pulse() {
  engine::Text* label = levelText.Get();
  if (!label) return;
  m_pulse.Kill(true);  // a second purchase pops from the label's own size
  m_pulse = engine::TweenBlendableScaleBy(label->transform(), Vector3(kPulseAmount), kPulseSeconds);
  if (const M_Ease* ease = M_Ease::I()) m_pulse.SetEase(ease->easeReturn);
}

void UpgradeComponent::SetUpgradeButtonStatus() {
  const M_Upgrade* upgrades = M_Upgrade::I();
  const M_Star* stars = M_Star::I();
  if (!upgrades || !stars) return;
  const int money = stars->TotalMoney();
  const int level = UpgradeLevel();
  const int nextPrice = upgrades->CostAt(level + 1);
  const bool atMaximum = level >= upgrades->maxUpgradeLevel || nextPrice < 0;
  // Without the atMaximum test, the closing -1 would count as a price that a total of 0 covers.
  const bool affordable = !atMaximum && money >= nextPrice;
  if (engine::Button* button = upgradeButton.Get()) button->SetInteractable(affordable);
  if (engine::UiImage* image = upgradeImage.Get()) image->SetSprite(affordable ? spriteEnabled : spriteDisabled);
  if (engine::UiImage* coin = upgradeCoinImage.Get()) {
    coin->SetSprite(atMaximum ? std::string() : affordable ? upgrades->coinImageEnabled : upgrades->coinImageDisabled);
    // An image without a sprite draws a plain white box: at the last level nothing shows.
    coin->SetEnabled(!atMaximum);
  }
  // The label counts from 1: level 0 shows "Lv 1", and the last level shows "Lv MAX".
  if (engine::Text* label = levelText.Get()) label->SetText(atMaximum ? "Lv MAX" : "Lv " + std::to_string(level + 1));
  if (engine::Text* label = costText.Get()) label->SetText(atMaximum ? std::string() : std::to_string(nextPrice));
}

// A list with no level to buy counts as fully upgraded.
float UpgradeComponent::GetUpgradeRatio() const {
  const M_Upgrade* upgrades = M_Upgrade::I();
  if (!upgrades || upgrades->maxUpgradeLevel <= 0) return 1.0f;
  // The casts keep the fraction: level 1 of 4 gives 0.25, where whole division would give 0.
  return static_cast<float>(UpgradeLevel()) / static_cast<float>(upgrades->maxUpgradeLevel);
}

void UpgradeComponent::Start() { SetUpgradeButtonStatus(); }

void UpgradeComponent::OnEnable() {
  if (started()) SetUpgradeButtonStatus();
}

}  // namespace game
