#pragma once
#include <string>

#include "engine/platform/Clock.h"
#include "engine/time/Routine.h"
#include "game/base/Accessor.h"
#include "game/economy/EarningCanvas.h"

namespace game {

// The earning paid once per calendar day for coming back: a panel opens at
// start on a day other than the last collection's, and its collect button
// adds 500 + 100 per offline earning upgrade level to the money.
class M_Earning : public Manager<M_Earning> {
 public:
  static constexpr const char* kSceneObjectName = "M_Earning";

  bool isActive = false;                     // whether the panel may open at all
  engine::Ref<EarningCanvas> earningCanvas;  // the panel, on an inactive object
  static constexpr int minEarning = 500;     // at upgrade level 0
  static constexpr int addEarning = 100;     // per upgrade level
  bool isCollected = false;                  // this run has collected; not stored

  static constexpr float kDisableSeconds = 1.0f;  // from collection to the panel's object going inactive

  // "year.month.day" in plain decimal, no leading zeros: 2024.3.7.
  static std::string DateKey(const engine::CalendarDate& date);
  // Today's key, by the device's clock.
  static std::string TodayKey();

  // The stored key of the last collection (or of the first start); "" when none.
  std::string LastEarningDate() const;
  void SetLastEarningDate(const std::string& value);

  void CheckOfflineEarning();    // at start, once: opens the panel on a new day
  void CollectOfflineEarning();  // bound to the panel's collect button; once per run
  int GetOfflineEarningMoneyValue() const;

  engine::Routine DisableEarningCanvasIE();
};

}  // namespace game
