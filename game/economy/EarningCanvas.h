#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace game {

// The offline earning panel: its body scales in and its backdrop darkens
// when it first starts, and both go back when it closes.
class EarningCanvas : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> container;  // the panel's body
  engine::Ref<engine::UiImage> image;            // the backdrop

  static constexpr float kOpenDelay = 0.5f;
  static constexpr float kAnimationSeconds = 0.65f;

  void Start() override;  // the open animation, once
  void CloseCanvas();
};

}  // namespace game
