#pragma once
// A flat picture drawn over the 3D scene and under the user interface: the
// splash cover is one. Sprites live in the sprite layer, a screen overlay
// whose origin is the screen's centre, x right, y up, and whose unit is a
// tenth of the screen's height (so the view is 10 units tall and 10 × aspect
// wide). The object's world position (x, y), scale (x, y) and rotation place
// the sprite's rectangle of `size` units centred on it; z plays no part.
//
// Sprites draw by ascending sortingOrder, equal orders in the order they
// were enabled. With a mask interaction they draw only inside or only
// outside every enabled SpriteMask of the frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer2D.h"

namespace engine {

// The sprite layer's unit: the screen's height over this many units.
inline constexpr float kSpriteUnitsPerScreenHeight = 10.0f;

// Sprite-layer points to screen pixels, for a screen of this size.
Matrix4 SpriteLayerToScreen(const Vector2& screenSize);

class SpriteRenderer : public Component {
 public:
  ~SpriteRenderer() override;

  // A name from the SpriteLibrary; empty draws a plain rectangle.
  const std::string& sprite() const { return m_sprite; }
  void SetSprite(std::string name) { m_sprite = std::move(name); }
  Color color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  // In sprite units; non-finite or negative sides log one line and are ignored.
  Vector2 size() const { return m_size; }
  void SetSize(const Vector2& size);
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  MaskInteraction maskInteraction() const { return m_maskInteraction; }
  void SetMaskInteraction(MaskInteraction interaction) { m_maskInteraction = interaction; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string m_sprite;
  Color m_color = Color::White();
  Vector2 m_size{1.0f, 1.0f};
  int m_sortingOrder = 0;
  MaskInteraction m_maskInteraction = MaskInteraction::None;
};

}  // namespace engine
