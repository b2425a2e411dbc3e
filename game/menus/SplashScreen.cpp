/*
 * Opens and closes the cover by tweening the mask's uniform scale between 0 and maxScale. SetUp
 * derives the open scale from the screen's shape and leaves the mask closed; TweenMask then starts
 * from whatever scale the mask has at the call.
 */
#include "game/menus/SplashScreen.h"

#include <cmath>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Screen.h"
#include "game/base/M_Level.h"
#include "game/menus/M_Audio.h"

namespace game {

void SplashScreen::SetUp() {
  if (engine::SpriteRenderer* s = sprite.Get()) s->SetEnabled(true);
  if (engine::SpriteMask* m = mask.Get()) m->SetEnabled(true);
  // Single precision, in this order, truncated: 1080 x 2340 gives 820.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float scale = w / h * 16.0f / 9.0f * 1000.0f;
  // TweenMask divides by maxScale, so it must stay at least 1; a zero screen height makes the
  // quotient non-finite and ends here as 1.
  maxScale = std::isfinite(scale) && scale >= 1.0f ? static_cast<int>(scale) : 1;
  if (engine::SpriteMask* m = mask.Get()) m->transform().SetLocalScale(Vector3(0.0f));
}

float SplashScreen::TweenMask(int maskSize, bool progressOnComplete) {
  maskTween.Kill(false);
  engine::SpriteMask* m = mask.Get();
  if (!m) return 0.0f;
  const float target = maskSize != 0 ? static_cast<float>(maxScale) : 0.0f;
  // Time follows the distance left: closing from 205 with maxScale 820 takes 0.5 * 205 / 820 =
  // 0.125 s.
  const float duration = unitTime * std::abs(m->transform().localScale().x - target) / static_cast<float>(maxScale);
  maskTween = engine::TweenScale(m->transform(), Vector3(target), duration).SetEase(engine::Ease::Linear);
  // Only a cover that really moves is heard: a closed one asked to close is not.
  if (duration > 0.0f) M_Audio::Cue("whoosh");
  if (progressOnComplete) {
    // The level is looked up on completion, not captured now, so it may be absent by then.
    maskTween.OnComplete([] {
      if (Level* level = LevelInPlay()) level->Progress();
    });
  }
  return duration;
}

}  // namespace game
