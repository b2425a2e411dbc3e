/*
 * Reports the canvas size and the whole-number screen proportion, falling back to zero without a
 * canvas or a positive width.
 */
#include "game/base/M_Screen.h"

#include "engine/ui/Screen.h"

namespace game {

engine::Vector2 M_Screen::GetCanvasSize() const {
  return canvasRect ? canvasRect->rect().size() : engine::Vector2(0, 0);
}

float M_Screen::GetScreenRatio() const {
  const int width = engine::Screen::width();
  if (width <= 0) return 0.0f;
  return static_cast<float>(engine::Screen::height() / width);
}

}  // namespace game
