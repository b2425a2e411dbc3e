/*
 * Grants a reward once the stored date differs from today's. CheckOfflineEarning only opens the
 * panel; CollectOfflineEarning stamps the new date, pays into M_Star's total and closes the panel,
 * so an uncollected reward is offered again at the next check.
 */
#include "game/economy/M_Earning.h"

#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "game/base/M_References.h"
#include "game/base/PrefKeys.h"
#include "game/economy/M_Star.h"
#include "game/economy/M_Upgrade.h"
#include "game/economy/SaturatingAdd.h"
#include "game/menus/M_Haptic.h"

namespace game {

// Month and day are not padded, so keys suit equality tests but do not sort by date.
std::string M_Earning::DateKey(const engine::CalendarDate& date) {
  return std::to_string(date.year) + "." + std::to_string(date.month) + "." + std::to_string(date.day);
}

std::string M_Earning::TodayKey() { return DateKey(engine::Device::Current().LocalDate()); }

std::string M_Earning::LastEarningDate() const { return kLastEarningDate.Get(); }
void M_Earning::SetLastEarningDate(const std::string& value) { kLastEarningDate.Set(value); }

// The very first day is only stamped: it grants nothing.
void M_Earning::CheckOfflineEarning() {
  const std::string last = LastEarningDate();
  if (last.empty()) {
    SetLastEarningDate(TodayKey());
    return;
  }
  // Any different date counts, even an earlier one, and a longer absence earns no more than a
  // single day.
  if (last != TodayKey() && isActive) {
    if (EarningCanvas* canvas = earningCanvas.Get()) canvas->gameObject().SetActive(true);
  }
}

void M_Earning::CollectOfflineEarning() {
  // Guards against a second press paying twice while the panel is still closing.
  if (isCollected) return;
  isCollected = true;
  SetLastEarningDate(TodayKey());
  if (EarningCanvas* canvas = earningCanvas.Get()) canvas->CloseCanvas();
  if (M_Star* stars = M_Star::I()) stars->SetTotalMoney(SaturatingAdd(stars->TotalMoney(), GetOfflineEarningMoneyValue()));
  if (M_References* refs = M_References::I()) {
    if (engine::ParticleSystem* coins = refs->coinParticle.Get()) coins->Play();
  }
  if (M_Haptic::IsActive()) engine::Haptics::Current().Notify(engine::HapticNotification::Success);
  StartRoutine(DisableEarningCanvasIE());
}

int M_Earning::GetOfflineEarningMoneyValue() const {
  const M_Upgrade* upgrades = M_Upgrade::I();
  const UpgradeComponent* upgrade = upgrades ? upgrades->offlineEarning.Get() : nullptr;
  const int level = upgrade ? upgrade->UpgradeLevel() : 0;
  // Without an upgrade the level is 0 and the reward is minEarning; level 3 adds three times
  // addEarning.
  return SaturatingAdd(minEarning, level * addEarning);
}

engine::Routine M_Earning::DisableEarningCanvasIE() {
  // The panel object stays active through this wait, leaving time for the closing animation.
  co_await engine::WaitForSeconds(kDisableSeconds);
  if (EarningCanvas* canvas = earningCanvas.Get()) canvas->gameObject().SetActive(false);
}

}  // namespace game
