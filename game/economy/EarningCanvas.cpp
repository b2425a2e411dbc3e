/*
 * Animates the panel's body and backdrop together, opening once from Start and reversing on
 * CloseCanvas. Closing only starts the tweens; the object stays active until its owner deactivates
 * it.
 */
#include "game/economy/EarningCanvas.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

// Blendable, so it adds its change of colour to whatever else tints the backdrop.
void FadeTo(engine::UiImage& image, const engine::Color& end, float delay) {
  engine::Tweens::To(image, &engine::UiImage::color, &engine::UiImage::SetColor, end,
                     EarningCanvas::kAnimationSeconds)
      .SetBlendable()
      .SetDelay(delay);
}

}  // namespace

void EarningCanvas::Start() {
  // The 0.5 s delay plus 0.65 s of animation leaves the panel fully open 1.15 s after Start.
  if (engine::UiImage* backdrop = image.Get()) FadeTo(*backdrop, engine::Color(0.0f, 0.0f, 0.0f, 0.75f), kOpenDelay);
  if (engine::RectTransform* body = container.Get()) {
    // Shrunk at once, or the body would stand at its scene size during the delay.
    body->transform().SetLocalScale(engine::Vector3(0.0f));
    engine::TweenScale(body->transform(), engine::Vector3(1.0f), kAnimationSeconds).SetDelay(kOpenDelay);
  }
}

void EarningCanvas::CloseCanvas() {
  if (engine::UiImage* backdrop = image.Get()) FadeTo(*backdrop, engine::Color(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
  if (engine::RectTransform* body = container.Get())
    engine::TweenScale(body->transform(), engine::Vector3(0.0f), kAnimationSeconds);
}

}  // namespace game
