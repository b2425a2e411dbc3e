#pragma once
// A shape in the sprite layer (see SpriteRenderer.h) that limits sprites with
// a mask interaction: its sprite's opaque part (alpha at least one half), or
// its whole rectangle without a sprite, placed like a sprite. It draws no
// colour itself. The splash's hole is one: a circle whose scale opens it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteMask : public Component {
 public:
  ~SpriteMask() override;

  const std::string& sprite() const { return m_sprite; }
  void SetSprite(std::string name) { m_sprite = std::move(name); }
  // In sprite units; non-finite or negative sides log one line and are ignored.
  Vector2 size() const { return m_size; }
  void SetSize(const Vector2& size);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string m_sprite = "circle";
  Vector2 m_size{1.0f, 1.0f};
};

}  // namespace engine
