#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// The faces of DejaVu Sans the engine knows where to find.
enum class FontFace { Regular, Bold };

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Baseline, Bottom };

// How a string is laid out and drawn. `size` is the em size: pixels in the 2D
// pass, metres for a 3D label. The anchor point sits where the alignments say
// (left end of the first baseline by default).
struct TextStyle {
  float size = 32.0f;
  Color color = Color::White();
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Baseline;
  float lineSpacing = 1.0f;  // times the font's line height
  float outline = 0.0f;  // outline width as a fraction of the size, 0 .. 0.1
  Color outlineColor = Color::Black();
};

// One glyph's quad in layout space (y up, units of TextStyle::size already
// applied) and its place in the atlas (texture coordinates, bottom-left origin).
struct GlyphQuad {
  Vector2 min{0.0f};
  Vector2 max{0.0f};
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

// A TrueType font baked by stb_truetype into a signed-distance atlas, so one
// bake draws crisp at every size and in 3D. Covers ASCII, Latin-1 and a few
// common marks (euro, dashes, curly quotes, ellipsis, bullet, star, heart,
// check mark); anything else draws as '?'. Strings are UTF-8 ('\n' breaks).
//
// A font that cannot be loaded logs one line; the atlas then measures every
// string as zero and draws nothing.
class FontAtlas {
 public:
  FontAtlas() = default;

  bool Load(const std::string& path, int bakeSize = 48);
  // DejaVuSans (or DejaVuSans-Bold): the path found when the engine was
  // built, then assets/fonts/<file> beside the executable.
  bool LoadDefault(int bakeSize = 48, FontFace face = FontFace::Regular);
  // The font path found at build time ("" when there was none).
  static std::string BuiltInPath(FontFace face = FontFace::Regular);

  bool IsLoaded() const { return !m_glyphs.empty(); }
  bool HasGlyph(char32_t codepoint) const { return m_glyphs.count(codepoint) != 0; }

  float LineHeight(float size) const { return m_lineHeight * size; }
  float Ascent(float size) const { return m_ascent * size; }
  float Descent(float size) const { return m_descent * size; }  // positive, below the baseline
  // Width of the widest line and height of all lines (line height each).
  Vector2 Measure(std::string_view text, float size, float lineSpacing = 1.0f) const;
  // Appends the glyph quads of `text` laid out by `style`, around the anchor at the origin.
  void Layout(std::string_view text, const TextStyle& style, std::vector<GlyphQuad>& out) const;

  const Texture& AtlasTexture() const { return m_atlas; }
  // Atlas value (0..1) of the outline's outer edge for an outline fraction;
  // the glyph's own edge lies at EdgeValue().
  float OutlineEdge(float outline) const;
  static constexpr float EdgeValue() { return 128.0f / 255.0f; }

 private:
  struct Glyph {
    Vector2 uvMin{0.0f}, uvMax{0.0f};
    Vector2 min{0.0f}, max{0.0f};  // quad relative to the pen, in ems, y up
    float advance = 0.0f;  // ems
    bool visible = false;
  };
  const Glyph* Find(char32_t codepoint) const;
  float Kerning(char32_t left, char32_t right) const;
  float LineWidth(const std::u32string& line) const;

  std::unordered_map<char32_t, Glyph> m_glyphs;
  // Kerning between printable ASCII pairs, in ems.
  std::vector<float> m_kerning;
  float m_ascent = 0.0f;
  float m_descent = 0.0f;
  float m_lineHeight = 0.0f;
  int m_bakeSize = 48;
  int m_padding = 6;
  Texture m_atlas;
};

}  // namespace engine
