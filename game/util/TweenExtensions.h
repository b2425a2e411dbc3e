#pragma once
#include "engine/tween/Tween.h"

namespace game {

struct TweenExtensions {
  // False for an empty handle; otherwise whether the tween is still alive.
  static bool GetIsActive(const engine::Tween& tween) { return tween.IsActive(); }
};

}  // namespace game
