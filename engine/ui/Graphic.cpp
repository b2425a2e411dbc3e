/*
 * Multiplies colour by tint, and answers canvas and hit queries through the object's
 * RectTransform; without one, canvas() is null and Raycast false.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::drawColor() const {
  // A red of 0.8 under a tint of 0.5 gives 0.4.
  return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a};
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt != nullptr && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
