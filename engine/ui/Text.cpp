/*
 * Holds a label's checked settings and measures strings through one measure function shared by all
 * labels. With none installed, Measure falls back to an estimate that counts code points and
 * lines.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TextMeasureFunction& MeasureSlot() {
  // A local static is built on first use, so it is ready even if called during another file's
  // static initialisation.
  static TextMeasureFunction measure;
  return measure;
}

// UTF-8 bytes of the form 10xxxxxx continue a code point and add no column.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void Text::SetFontSize(float size) {
  // The negated comparison also catches NaN.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    Log("Text: ignored font size " + std::to_string(size) + " on " + gameObject().name());
    return;
  }
  m_fontSize = size;
}

void Text::SetOutline(float width, const Color& color) {
  if (!std::isfinite(width)) {
    Log("Text: ignored outline width " + std::to_string(width) + " on " + gameObject().name());
    return;
  }
  m_outline = std::clamp(width, 0.0f, 0.1f);
  m_outlineColor = color;
}

Vector2 Text::preferredSize() const { return Measure(m_text, m_fontSize); }

void Text::SetMeasureFunction(TextMeasureFunction measure) { MeasureSlot() = std::move(measure); }

Vector2 Text::Measure(std::string_view text, float fontSize) {
  const TextMeasureFunction& measure = MeasureSlot();
  return measure ? measure(text, fontSize) : DefaultMeasure(text, fontSize);
}

Vector2 Text::DefaultMeasure(std::string_view text, float fontSize) {
  if (text.empty()) return {0.0f, 0.0f};
  // "ab\ncde" at size 40 has 2 lines and a widest of 3, giving 60 x 96. A trailing line break
  // counts as one more line.
  int lines = 1, column = 0, widest = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      column = 0;
    } else if (!IsContinuationByte(c)) {
      widest = std::max(widest, ++column);
    }
  }
  return {0.5f * fontSize * static_cast<float>(widest), 1.2f * fontSize * static_cast<float>(lines)};
}

}  // namespace engine
