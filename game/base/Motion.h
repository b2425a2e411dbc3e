#pragma once
// Whether the game may shake the camera, flash the screen or slow time down:
// not once the player has asked for reduced motion in the settings
// (kReducedMotion). Read from the store at each call, so a switch in the
// panel counts from the next effect on; call it when an effect starts, not
// every frame.
#include "game/base/PrefKeys.h"

namespace game {

inline bool MotionAllowed() { return !kReducedMotion.IsOn(); }

}  // namespace game
