#pragma once
// Every preference the game stores, with its type, default and meaning: the
// one place a key's name is spelled. Read and written at once through the
// preference store (engine::PrefKey).
#include <string>
#include <string_view>

#include "engine/platform/PrefKey.h"

namespace game {

using engine::PrefKey;

// Progress.
inline const PrefKey<int> kLevelNumber{"LevelNumber", 0, "levels completed"};
inline const PrefKey<int> kTotalMoney{"TotalMoney", 0, "money the player holds, at most kMaxTotalMoney"};
inline constexpr int kMaxTotalMoney = 100000;
inline const PrefKey<std::string> kLastEarningDate{
    "LastEarningDate", "", "local date of the last offline earning, as year.month.day (2024.3.7)"};
inline const PrefKey<int> kTotalCoin{"TotalCoin", 0, "coins collected"};
inline const PrefKey<int> kTotalGold{"TotalGold", 0, "gold collected"};

// Settings: switches, on only when the value is exactly 1 (IsOn).
inline const PrefKey<int> kAudio{"AUDIO", 1, "sound on (1) or off"};
inline const PrefKey<int> kHaptic{"HAPTIC", 1, "vibration on (1) or off"};
// Shakes, flashes and slow-downs left out (1) or played (anything else).
inline const PrefKey<int> kReducedMotion{"REDUCED_MOTION", 0, "motion effects left out (1) or played"};

// The level of one upgrade: its key is the upgrade type's name followed by
// "UpgradeLevel" ("OfflineEarning" is stored as "OfflineEarningUpgradeLevel",
// then "FinishLinksUpgradeLevel" and "IncomeUpgradeLevel"; docs/tuning.md).
inline PrefKey<int> UpgradeLevelKey(std::string_view upgradeType) {
  return {std::string(upgradeType) + "UpgradeLevel", 0, "level bought of this upgrade"};
}

}  // namespace game
