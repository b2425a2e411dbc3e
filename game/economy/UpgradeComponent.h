#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

// One upgrade's buy button with its level and price labels. Its level is
// stored under the type's name followed by "UpgradeLevel", so components of
// one type share it; prices come from M_Upgrade's list.
class UpgradeComponent : public engine::Component {
 public:
  // The stored keys are made from these names, and the numbers are kept:
  // a new upgrade takes the next number.
  enum class UpgradeType : std::int32_t { None = 0, OfflineEarning = 1, FinishLinks = 2, Income = 3 };
  static std::string TypeName(UpgradeType type);

  UpgradeType type = UpgradeType::None;
  engine::Ref<engine::Button> upgradeButton;    // bound to TryUpgrade
  engine::Ref<engine::UiImage> upgradeImage;    // the button's picture
  engine::Ref<engine::UiImage> upgradeCoinImage;  // the coin beside the price
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> costText;
  std::string spriteEnabled;   // the button when the next level can be bought
  std::string spriteDisabled;  // when it cannot

  // The stored level, held inside 0 .. maxUpgradeLevel of M_Upgrade: a
  // stored value past the last level reads as the last level.
  int UpgradeLevel() const;
  // Stores the value, then applies it: log, haptics, the button refreshed.
  void SetUpgradeLevel(int value);

  // Buys the next level when there is one and the money suffices.
  void TryUpgrade();
  void SetUpgradeButtonStatus();
  float GetUpgradeRatio() const;  // 0 at level 0, 1 at the last level
  // The level label pops (kPulseAmount larger and back in kPulseSeconds):
  // the purchase seen on the card, on every card of the type.
  void Pulse();
  static constexpr float kPulseAmount = 0.35f;
  static constexpr float kPulseSeconds = 0.3f;

  // The button is refreshed when it is first shown and each time it shows again.
  void Start() override;
  void OnEnable() override;

 private:
  std::string Name() const { return TypeName(type); }
  void ApplyUpgrade();
  mutable bool m_reportedStoredLevel = false;  // a damaged stored level is reported once
  engine::Tween m_pulse;
};

}  // namespace game
