#pragma once
// A text label on a canvas: a UTF-8 string ('\n' breaks lines) drawn in its
// rectangle at a font size in canvas units, placed by its alignment.
//
// Measuring belongs to the renderer, which knows the font: it installs its
// measure function with SetMeasureFunction. Until then a crude default
// stands in (every code point half the font size wide, each line 1.2 font
// sizes high), enough for layout tests without a font.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// Width and height of a string at a font size, both in the same units as the size.
using TextMeasureFunction = std::function<Vector2(std::string_view text, float fontSize)>;

class Text : public Graphic {
 public:
  const std::string& text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  float fontSize() const { return m_fontSize; }
  // Positive and finite, or the call logs one line and changes nothing.
  void SetFontSize(float size);
  TextAnchor alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
  // An outline drawn around the glyphs: its width as a fraction of the font
  // size (0 none, at most 0.1) and its colour, times the text's tint.
  float outline() const { return m_outline; }
  Color outlineColor() const { return m_outlineColor; }
  void SetOutline(float width, const Color& color);

  // The size the text needs, by the installed measure function.
  Vector2 preferredSize() const;

  // An empty function restores the default.
  static void SetMeasureFunction(TextMeasureFunction measure);
  static Vector2 Measure(std::string_view text, float fontSize);
  static Vector2 DefaultMeasure(std::string_view text, float fontSize);

 private:
  std::string m_text;
  float m_fontSize = 40.0f;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  float m_outline = 0.0f;
  Color m_outlineColor = Color::Black();
};

}  // namespace engine
