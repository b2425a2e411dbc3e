#pragma once
#include <string>
#include <vector>

#include "engine/time/Routine.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/base/Accessor.h"
#include "game/economy/ResultScreens.h"

namespace game {

// The stars of the level being played and the money they turn into: the
// money total (stored, at most kMaxTotalMoney) with its counting label, the
// complete screen's star fill and closing text, and the fail screen's line.
class M_Star : public Manager<M_Star> {
 public:
  static constexpr const char* kSceneObjectName = "M_Star";

  engine::Ref<CompleteCanvas> completeCanvas;  // its starImagesYellow and levelEndTextField
  engine::Curve starEase;                      // each star's pulse
  engine::Ref<engine::Text> moneyText;         // may be empty: the total is then never shown
  int currentLevelStarCount = 0;  // written by the game flow, star pick-ups and the level bar
  std::vector<int> starToMoney;   // entry k: the award for k stars
  std::vector<std::string> levelEndTexts;     // entry k: the complete screen's line for k stars
  std::vector<std::string> humiliationTexts;  // the fail screen's lines
  engine::Tween moneyTween;
  int targetMoney = 0;  // what the label shows while the count runs

  // Read from the store at every access; a write stores min(value,
  // kMaxTotalMoney) and counts the label from the previous total to it.
  int TotalMoney() const;
  void SetTotalMoney(int value);

  // What the level's stars pay: their starToMoney entry, raised by the
  // income upgrade; 0 when the list is empty.
  int LevelAward() const;
  void CollectMoney();
  void FillStars();
  void ResetStars();
  std::string GetRandomHumiliationText() const;
  engine::Routine FillIE();

  void LateUpdate() override;

  // The fill routine's timings, in seconds of game time.
  static constexpr float kFillStartDelay = 0.5f;
  static constexpr float kFillTime = 0.5f;
  static constexpr float kPulseTime = 0.25f;
  static constexpr float kPulseAmount = 0.25f;
  static constexpr float kCountSeconds = 1.0f;  // the money label's count

 protected:
  void SetUp() override;

 private:
  void ShowTargetMoney();
  // Star counts below 0 read as 0, and counts past a list's end as its last entry.
  int StarIndex(std::size_t entries) const;
};

}  // namespace game
