#include "content/scene/CanvasShape.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace content {

engine::Vector2 CanvasShape::ReferenceFor(int widthPixels, int heightPixels) {
  constexpr float kWidth = engine::Canvas::kReferenceWidth;
  constexpr float kHeight = engine::Canvas::kReferenceHeight;
  if (widthPixels <= 0 || heightPixels <= 0) return {kWidth, kHeight};
  // The canvas scales by screen width / reference width: widening the
  // reference on wide screens makes 1920 units span the height.
  const float width = kHeight * static_cast<float>(widthPixels) / static_cast<float>(heightPixels);
  return {std::max(kWidth, width), kHeight};
}

void CanvasShape::Awake() { Fit(); }

void CanvasShape::LateUpdate() { Fit(); }

void CanvasShape::Fit() {
  if (engine::Canvas* canvas = GetComponent<engine::Canvas>()) {
    const engine::Vector2 reference = ReferenceFor(engine::Screen::width(), engine::Screen::height());
    if (reference != canvas->referenceResolution()) canvas->SetReferenceResolution(reference);
  }
}

}  // namespace content
