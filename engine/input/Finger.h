#pragma once
#include <functional>

#include "engine/core/Math.h"

namespace engine {

// One finger touching the screen (on the desktop, the mouse's left button is
// finger 0). Positions are screen pixels from the bottom-left corner, y up.
struct Finger {
  int id = 0;
  Vector2 screenPosition{0.0f};
  Vector2 startScreenPosition{0.0f};
  // Movement since the previous frame's update.
  Vector2 delta{0.0f};
  // Seconds of real time since it touched down.
  float age = 0.0f;
};

// Callbacks for finger events; any may be left empty. Each frame delivers, in
// the order the touches arrived, FingerDown when one touches and FingerUp when
// one leaves, then FingerUpdate for every finger still touching (the frame it
// touched down included).
struct FingerListener {
  std::function<void(const Finger&)> onFingerDown = {};
  std::function<void(const Finger&)> onFingerUp = {};
  std::function<void(const Finger&)> onFingerUpdate = {};
};

}  // namespace engine
