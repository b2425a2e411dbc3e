#pragma once
// The level bar: a slider from 0 to 1 with step markers along it and three
// star markers at fixed fractions of its length. Reaching a star marker
// lights it with a pulse and adds a star to the level's count; falling back
// under it puts it out and takes the star away again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/base/Accessor.h"

namespace game {

// A step marker along the bar; it has no behaviour of its own.
class Step : public engine::Component {
 public:
  engine::Ref<engine::UiImage> image;
  engine::Ref<engine::RectTransform> rectTransform;
};

// A star marker: reached exactly while imageOn is enabled.
class StarBar : public engine::Component {
 public:
  engine::Ref<engine::UiImage> imageOn;   // drawn while reached
  engine::Ref<engine::UiImage> imageOff;  // drawn while not
  engine::Ref<engine::RectTransform> rectTransform;  // placed along the bar by LevelBar
  float threshold = 0.0f;  // the slider value at which it counts as reached (written by LevelBar)
  engine::Tween imageOnTween;

  static constexpr float kPulseAmount = 0.25f;
  static constexpr float kPulseSeconds = 0.2f;

  // Turns the marker on or off when the value has crossed its threshold,
  // moving the level's star count with it (never below 0).
  void Adjust(float _sliderValue);
};

class LevelBar : public Manager<LevelBar> {
 public:
  static constexpr const char* kSceneObjectName = "LevelBar";

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::UiImage> backgroundImage;
  std::vector<engine::Ref<Step>> steps;     // in order along the bar
  std::vector<engine::Ref<StarBar>> stars;  // in order along the bar; three star points
  engine::Tween sliderValueTween;

  // The star points, as fractions of the bar, and the bar's length in canvas units.
  static constexpr float kStarPoints[] = {3.0f, 5.5f, 8.0f};  // of every 10 steps
  static constexpr float kBarLength = 382.0f;

  void Initialize();  // SetSteps(10), then SetStars(10)
  void SetSteps(int _stepCount);
  void SetStars(int _stepCount);
  void AdjustStarts();
  void SetSliderValue(float _value);
};

}  // namespace game
