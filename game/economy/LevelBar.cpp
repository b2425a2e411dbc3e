/*
 * Moves a slider and keeps the star markers and M_Star's level count in step with it. SetStars
 * gives each marker its threshold and place, and a changed slider value then runs through
 * AdjustStarts to each marker's Adjust. A marker's lit image is its only memory of being reached,
 * so the count changes just on a crossing.
 */
#include "game/economy/LevelBar.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/M_Ease.h"
#include "game/economy/M_Star.h"

namespace game {

namespace {

constexpr std::size_t kStarPointCount = std::size(LevelBar::kStarPoints);

}  // namespace

void StarBar::Adjust(float _sliderValue) {
  engine::UiImage* on = imageOn.Get();
  if (!on) return;
  const bool reached = _sliderValue >= threshold;
  // No crossing, no change: repeated calls on the same side of the threshold can't count a star
  // twice.
  if (reached == on->enabled()) return;
  on->SetEnabled(reached);
  if (engine::UiImage* off = imageOff.Get()) off->SetEnabled(!reached);
  imageOnTween.Kill(false);
  M_Star* starManager = M_Star::I();
  if (!starManager) return;
  if (reached) {
    ++starManager->currentLevelStarCount;
    imageOnTween = engine::TweenBlendableScaleBy(on->transform(), Vector3(kPulseAmount), kPulseSeconds);
    if (const M_Ease* ease = M_Ease::I()) imageOnTween.SetEase(ease->easeReturn);
  } else if (starManager->currentLevelStarCount > 0) {
    --starManager->currentLevelStarCount;
    // Killing the pulse midway can leave the marker enlarged, so its scale is put back.
    on->transform().SetLocalScale(Vector3(1.0f));
  }
}

void LevelBar::Initialize() {
  // SetSteps goes first because it zeroes the slider, and SetStars then judges the markers against
  // that zero.
  SetSteps(10);
  SetStars(10);
}

void LevelBar::SetSteps(int _stepCount) {
  sliderValueTween.Kill(false);
  if (engine::Slider* bar = slider.Get()) bar->SetValue(0.0f);
  // With fewer markers than steps asked for, the markers stay as they are, though the slider is
  // already reset.
  if (steps.size() < static_cast<std::size_t>(std::max(_stepCount, 0))) return;
  for (const engine::Ref<Step>& step : steps) {
    engine::UiImage* image = step ? step->image.Get() : nullptr;
    if (image) image->SetEnabled(false);
  }
}

// Markers past the third have no star point: they are hidden and never
// counted, so they can neither add nor take a star.
void LevelBar::SetStars(int _stepCount) {
  const float n = static_cast<float>(_stepCount);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    StarBar* star = stars[i].Get();
    if (!star) continue;
    if (i >= kStarPointCount) {
      engine::Log("LevelBar: stars[" + std::to_string(i) + "]: no star point past the third; the marker is hidden");
      star->gameObject().SetActive(false);
      continue;
    }
    const float point = kStarPoints[i] * n / 10.0f;
    // The count cancels out: with 10 steps the first point is 3, r is 0.3 and the marker sits at
    // 114.6 of 382. Zero or negative counts use the same fractions without dividing by n.
    const float r = n > 0.0f ? point / n : kStarPoints[i] / 10.0f;
    star->threshold = r;
    if (engine::RectTransform* rect = star->rectTransform.Get()) rect->SetAnchoredPosition(Vector2(kBarLength * r, 0.0f));
  }
  AdjustStarts();
}

void LevelBar::AdjustStarts() {
  const engine::Slider* bar = slider.Get();
  if (!bar) return;
  const std::size_t count = std::min(stars.size(), kStarPointCount);
  for (std::size_t i = 0; i < count; ++i) {
    if (StarBar* star = stars[i].Get()) star->Adjust(bar->value());
  }
}

void LevelBar::SetSliderValue(float _value) {
  engine::Slider* bar = slider.Get();
  // NaN equals nothing, so it passes this test and is stopped by the finite check below.
  if (!bar || _value == bar->value()) return;
  bar->SetValue(_value);  // a non-finite value is refused there, with its line
  if (!std::isfinite(_value)) return;
  AdjustStarts();
}

}  // namespace game
