#pragma once
// The shared toolbox of small helpers: no part of the game calls it yet;
// it is kept, with its tests, for the parts that will.
#include "engine/core/Math.h"

namespace game {

struct Vector2Extensions {
  // v turned counter-clockwise by `degrees`.
  static engine::Vector2 Rotate(const engine::Vector2& v, float degrees);
  // A screen position in pixels as canvas units of M_Screen's canvas.
  static engine::Vector2 CanvasPosition(const engine::Vector2& v);
};

struct Vector3Extensions {
  // Each component to the nearest whole number, halves to the even neighbour.
  static engine::Vector3 RoundToInt(const engine::Vector3& v);
};

}  // namespace game
