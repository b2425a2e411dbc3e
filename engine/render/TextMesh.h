#pragma once
// A text label in the 3D scene, drawn with the render system's font. It runs
// along its transform's +x with +y up and reads the right way round for a
// camera looking along the transform's forward (an unrotated label faces an
// unrotated camera). The transform's scale applies; `style.size` is the em
// size in metres. Drawn blended after the opaque scene, both sides.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/FontAtlas.h"

namespace engine {

class TextMesh : public Component {
 public:
  ~TextMesh() override;

  const std::string& text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  const TextStyle& style() const { return m_style; }
  // A size that is not positive and finite logs one line and keeps the old one.
  void SetStyle(const TextStyle& style);
  Color color() const { return m_style.color; }
  void SetColor(const Color& color) { m_style.color = color; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string m_text;
  TextStyle m_style = DefaultStyle();
  static TextStyle DefaultStyle();
};

}  // namespace engine
