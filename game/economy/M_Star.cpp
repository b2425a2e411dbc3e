#include "game/economy/M_Star.h"

#include <algorithm>

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/time/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "game/base/PrefKeys.h"
#include "game/economy/M_Upgrade.h"
#include "game/economy/SaturatingAdd.h"
#include "game/menus/M_Audio.h"

namespace game {

// The stored total goes back through the write: one above the bound is
// lowered to it, and the label counts down.
void M_Star::SetUp() {
  if (engine::Text* label = moneyText.Get()) label->SetText(std::to_string(TotalMoney()));
  SetTotalMoney(TotalMoney());
}

int M_Star::TotalMoney() const { return kTotalMoney.Get(); }

void M_Star::SetTotalMoney(int value) {
  targetMoney = TotalMoney();
  value = std::min(value, kMaxTotalMoney);
  kTotalMoney.Set(value);
  if (!moneyText || value == targetMoney) return;
  // Money coming in is heard; money spent counts down quietly.
  if (value > targetMoney) M_Audio::Cue("coin");
  moneyTween.Kill(false);
  moneyTween = engine::Tweens::To(*this, &M_Star::targetMoney, value, kCountSeconds)
                   .OnComplete(engine::Bind(this, &M_Star::ShowTargetMoney));
}

// The tween's last write comes after this frame's label update, so its completion shows it.
void M_Star::ShowTargetMoney() {
  if (engine::Text* label = moneyText.Get()) label->SetText(std::to_string(targetMoney));
}

void M_Star::LateUpdate() {
  if (moneyTween.IsActive()) ShowTargetMoney();
}

int M_Star::StarIndex(std::size_t entries) const {
  if (entries == 0) return -1;
  return std::clamp(currentLevelStarCount, 0, static_cast<int>(entries) - 1);
}

int M_Star::LevelAward() const {
  const int k = StarIndex(starToMoney.size());
  if (k < 0) return 0;
  const int award = starToMoney[static_cast<std::size_t>(k)];
  const M_Upgrade* upgrades = M_Upgrade::I();
  return upgrades ? M_Upgrade::WithIncome(award, upgrades->IncomePercent()) : award;
}

void M_Star::CollectMoney() {
  if (starToMoney.empty()) {
    engine::Log("M_Star: starToMoney is empty; the stars earn no money");
    return;
  }
  SetTotalMoney(SaturatingAdd(TotalMoney(), LevelAward()));
}

void M_Star::FillStars() {
  ResetStars();
  StartRoutine(FillIE());
  CompleteCanvas* canvas = completeCanvas.Get();
  engine::Text* field = canvas ? canvas->levelEndTextField.Get() : nullptr;
  if (!field) return;
  const int k = StarIndex(levelEndTexts.size());
  field->SetText(k < 0 ? std::string() : levelEndTexts[static_cast<std::size_t>(k)]);
}

void M_Star::ResetStars() {
  CompleteCanvas* canvas = completeCanvas.Get();
  if (!canvas) return;
  for (const engine::Ref<engine::UiImage>& image : canvas->starImagesYellow) {
    if (engine::UiImage* i = image.Get()) i->SetFillAmount(0.0f);
  }
}

// Star i starts filling kFillStartDelay + 1.2 * kFillTime * i after the
// start; its pulse begins shortly before its fill ends. The star count is
// read again before each star.
engine::Routine M_Star::FillIE() {
  co_await engine::WaitForSeconds(kFillStartDelay);
  for (int i = 0; i < currentLevelStarCount; ++i) {
    CompleteCanvas* canvas = completeCanvas.Get();
    if (!canvas || static_cast<std::size_t>(i) >= canvas->starImagesYellow.size()) co_return;
    if (engine::UiImage* star = canvas->starImagesYellow[static_cast<std::size_t>(i)].Get()) {
      engine::Tweens::To(star, &engine::UiImage::fillAmount, &engine::UiImage::SetFillAmount, 1.0f, kFillTime)
          .SetEase(engine::Ease::Linear);
      engine::TweenBlendableScaleBy(star->transform(), Vector3(kPulseAmount), kPulseTime)
          .SetEase(starEase)
          .SetDelay(kFillTime - kPulseTime * 0.25f);
    }
    co_await engine::WaitForSeconds(kFillTime * 1.2f);
  }
}

std::string M_Star::GetRandomHumiliationText() const {
  if (humiliationTexts.empty()) return {};
  const int k = engine::Random::Range(0, static_cast<int>(humiliationTexts.size()));
  return humiliationTexts[static_cast<std::size_t>(k)];
}

}  // namespace game
