#pragma once
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/base/Types.h"
#include "game/base/Accessor.h"

namespace game {

// The cover over the view between attempts: a mask whose uniform scale is the
// state of the transition, 0 closed and maxScale open.
class SplashScreen : public Manager<SplashScreen> {
 public:
  static constexpr const char* kSceneObjectName = "SplashScreen";

  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::SpriteMask> mask;
  engine::Tween maskTween;
  int maxScale = 1000;     // recomputed on creation from the screen size
  float unitTime = 0.5f;   // seconds for a full close or a full open

  // 0 closes, any other value opens; returns the tween's duration in seconds.
  float TweenMask(int maskSize, bool progressOnComplete);

 protected:
  void SetUp() override;
};

}  // namespace game
