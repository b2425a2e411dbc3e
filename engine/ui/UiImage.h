#pragma once
// A picture on a canvas: a sprite (by name, resolved by the renderer) tinted
// by the colour, or, with no sprite, a plain rectangle in that colour.
//
// Named UiImage because engine::Image is the renderer's pixel buffer.
//
// A fill keeps part of the picture: with a fill method other than None, only
// the fraction fillAmount (0..1) is drawn, growing from the fill origin.
// Hit-testing always uses the whole rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class UiImage : public Graphic {
 public:
  enum class FillMethod {
    None,
    Horizontal,  // origins: 0 left, 1 right
    Vertical,    // origins: 0 bottom, 1 top
    Radial360,   // origins: 0 bottom, 1 right, 2 top, 3 left; sweeps about the centre
  };

  const std::string& sprite() const { return m_sprite; }
  void SetSprite(std::string name) { m_sprite = std::move(name); }
  bool hasSprite() const { return !m_sprite.empty(); }

  // Nine-slice drawing of the sprite (its borders keep their size).
  bool sliced() const { return m_sliced; }
  void SetSliced(bool value) { m_sliced = value; }

  FillMethod fillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod method);
  // Clamped to 0..1; a non-finite value logs one line and is ignored.
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount);
  // Out-of-range origins for the method log one line and fall back to 0.
  int fillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool value) { m_fillClockwise = value; }

  // Number of origins a method accepts (None: 1).
  static int OriginCount(FillMethod method);

 private:
  std::string m_sprite;
  bool m_sliced = false;
  FillMethod m_fillMethod = FillMethod::None;
  float m_fillAmount = 1.0f;
  int m_fillOrigin = 0;
  bool m_fillClockwise = true;
};

}  // namespace engine
