#pragma once
// The base of everything a canvas draws. A graphic is drawn and can be hit
// while its component is enabled and its object active, under a root canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  // Multiplies the colour when drawn; buttons and sliders tint their target
  // graphic through it, so the graphic's own colour is never overwritten.
  Color tint() const { return m_tint; }
  void SetTint(const Color& tint) { m_tint = tint; }
  // color × tint, channel by channel: what the renderer draws.
  Color drawColor() const;

  // Whether pointer events can hit it (a transparent graphic still can).
  bool raycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool value) { m_raycastTarget = value; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Whether the screen point falls on it (its rectangle; no RectTransform: never).
  virtual bool Raycast(const Vector2& screenPoint) const;

 private:
  Color m_color = Color::White();
  Color m_tint = Color::White();
  bool m_raycastTarget = true;
};

}  // namespace engine
