#pragma once
// The shared toolbox of small helpers: no part of the game calls it yet;
// it is kept, with its tests, for the parts that will.
#include "engine/tween/Tween.h"

namespace game {

struct TweenExtensions {
  // False for an empty handle; otherwise whether the tween is still alive.
  static bool GetIsActive(const engine::Tween& tween) { return tween.IsActive(); }
};

}  // namespace game
