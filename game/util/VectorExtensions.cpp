/*
 * Turns vectors, maps screen pixels to canvas units and rounds components; only the canvas mapping
 * reads outside state, namely the screen size and M_Screen's canvas.
 */
#include "game/util/VectorExtensions.h"

#include <cmath>

#include "engine/ui/Screen.h"
#include "game/base/M_Screen.h"

namespace game {

engine::Vector2 Vector2Extensions::Rotate(const engine::Vector2& v, float degrees) {
  const float r = degrees * engine::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  // Turning (1, 0) by 90 degrees gives about (0, 1).
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

engine::Vector2 Vector2Extensions::CanvasPosition(const engine::Vector2& v) {
  M_Screen* screen = M_Screen::I();
  // Without an M_Screen the canvas counts as zero-sized, so every position maps to (0, 0).
  const engine::Vector2 canvas = screen ? screen->GetCanvasSize() : engine::Vector2(0, 0);
  const auto w = static_cast<float>(engine::Screen::width());
  const auto h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return {0, 0};
  // Pixel 540 of 1080 on a canvas 400 wide gives 200.
  return {v.x / w * canvas.x, v.y / h * canvas.y};
}

engine::Vector3 Vector3Extensions::RoundToInt(const engine::Vector3& v) {
  // nearbyint honours the default rounding mode, round-half-to-even.
  return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

}  // namespace game
