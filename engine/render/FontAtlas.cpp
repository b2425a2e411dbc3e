/*
 * Bakes a TrueType font into one distance-field picture and lays out UTF-8 strings as quads that
 * point into it. Load() reads the file, bakes and packs the glyphs and fills the kerning table;
 * LoadDefault() only chooses the path. Metrics are kept in ems, so Measure() and Layout() just
 * multiply by the requested size. Both split text the same way and share LineWidth(), which keeps
 * their widths in agreement. An empty glyph map marks a font that is not loaded.
 */
#include "engine/render/FontAtlas.h"

#include <SDL2/SDL.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Replaces both malformed bytes and characters without a glyph, which is why Load() fails for a
// font that lacks it.
constexpr char32_t kFallback = U'?';
constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;  // 32..126
constexpr int kAtlasWidth = 1024;

// A code point added here is baked if the font has it; the control codes 0x7F to 0x9F are left
// out.
std::vector<char32_t> Repertoire() {
  std::vector<char32_t> codepoints;
  for (char32_t c = 0x20; c <= 0x7E; ++c) codepoints.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codepoints.push_back(c);
  for (char32_t c : {0x20AC, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2122, 0x0152, 0x0153,
                     0x2605, 0x2665, 0x2713}) {
    codepoints.push_back(c);
  }
  return codepoints;
}

// UTF-8 to code points; a malformed byte becomes '?', so bad text still draws.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead byte promises. 0xC3 0xA9 gives extra 1 and cp 3,
    // then (3 << 6) | 0x29 = 0xE9.
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out.push_back(kFallback);
      ++i;
      continue;
    }
    // The last promised byte must lie inside the text, or a string cut off in mid-character would
    // be read past its end.
    bool ok = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(kFallback);
      // Skips one byte only, so a good character right after a broken lead byte survives: 0xC3
      // then 'A' gives "?A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<std::u32string> SplitLines(const std::u32string& text) {
  // Starting with one line means even empty text yields a line, and a trailing break adds an empty
  // one.
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else if (c != U'\r') {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// Through SDL, which reads a plain file on the desktop and, on a phone, a
// relative path from the package's own assets (which are no files there).
// A font is a few hundred kilobytes; anything past 64 MiB is not one.
constexpr Sint64 kLargestFont = Sint64{64} << 20;

bool ReadFile(const std::string& path, std::vector<unsigned char>& data) {
  SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
  if (in == nullptr) return false;
  data.clear();
  unsigned char chunk[16384];
  std::size_t got = 0;
  // The limit is tested before each append, so data can pass it by at most one chunk; the return
  // below then refuses the file.
  while ((got = SDL_RWread(in, chunk, 1, sizeof chunk)) > 0 && static_cast<Sint64>(data.size()) <= kLargestFont) {
    data.insert(data.end(), chunk, chunk + got);
  }
  SDL_RWclose(in);
  return !data.empty() && static_cast<Sint64>(data.size()) <= kLargestFont;
}

// Lets LoadDefault() pass over missing candidates without Load() logging a failure for each.
bool CanOpen(const std::string& path) {
  SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
  if (in == nullptr) return false;
  SDL_RWclose(in);
  return true;
}

}  // namespace

std::string FontAtlas::BuiltInPath(FontFace face) {
  return face == FontFace::Bold ? SWAYSTACK_BOLD_FONT_FILE : SWAYSTACK_FONT_FILE;
}

bool FontAtlas::LoadDefault(int bakeSize, FontFace face) {
  const std::string file = face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::string> candidates;
#if defined(__ANDROID__)
  // The package carries the fonts among its assets (docs/android.md).
  candidates.push_back("fonts/" + file);
#else
  if (!BuiltInPath(face).empty()) candidates.push_back(BuiltInPath(face));
  if (char* base = SDL_GetBasePath()) {
    candidates.push_back(std::string(base) + "assets/fonts/" + file);
    SDL_free(base);
  }
#endif
  std::string tried;
  for (const std::string& path : candidates) {
    // The first file that opens decides the result: if Load() then fails on it, later candidates
    // are not tried.
    if (CanOpen(path)) return Load(path, bakeSize);
    tried += (tried.empty() ? "" : ", ") + path;
  }
  Log("FontAtlas: " + file + " not found (tried " + (tried.empty() ? std::string("nothing") : tried) +
      "); text is not drawn");
  return false;
}

bool FontAtlas::Load(const std::string& path, int bakeSize) {
  // Cleared before anything can fail, so a failed reload leaves IsLoaded() false instead of
  // keeping the old glyphs.
  m_glyphs.clear();
  m_kerning.clear();
  std::vector<unsigned char> data;
  if (!ReadFile(path, data)) {
    Log("FontAtlas: cannot read font file " + path + "; text is not drawn");
    return false;
  }
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info, data.data(), offset) == 0) {
    Log("FontAtlas: " + path + " is not a TrueType font; text is not drawn");
    return false;
  }
  m_bakeSize = std::clamp(bakeSize, 8, 128);
  // The padding is how far the distance field reaches around a glyph: a bake size of 48 gives 6
  // pixels, while 16 gets the floor of 3.
  m_padding = std::max(3, m_bakeSize / 8);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(m_bakeSize));
  const float em = static_cast<float>(m_bakeSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  m_ascent = static_cast<float>(ascent) * scale / em;
  m_descent = static_cast<float>(-descent) * scale / em;
  m_lineHeight = static_cast<float>(ascent - descent + lineGap) * scale / em;

  // Bake each glyph's distance field, then shelf-pack them into one picture.
  struct Baked {
    char32_t codepoint;
    int width, height, xoff, yoff;
    unsigned char* pixels;
    float advance;
    int x = 0, y = 0;
  };
  std::vector<Baked> baked;
  const unsigned char onEdge = 128;
  // The field falls from 128 on the glyph's edge to 0 at the padding's rim; with padding 6 that is
  // about 21.3 per pixel. OutlineEdge() relies on the same slope.
  const float distanceScale = 128.0f / static_cast<float>(m_padding);
  for (char32_t cp : Repertoire()) {
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Glyph 0 means the font lacks the character; skipping it lets Find() fall back to '?'. The
    // space stays regardless, for its advance.
    if (glyph == 0 && cp != U' ') continue;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    Baked b{cp, 0, 0, 0, 0, nullptr, static_cast<float>(advance) * scale / em};
    b.pixels = stbtt_GetGlyphSDF(&info, scale, glyph, m_padding, onEdge, distanceScale, &b.width, &b.height, &b.xoff,
                                 &b.yoff);
    baked.push_back(b);
  }
  int penX = 1, penY = 1, shelf = 0;
  for (Baked& b : baked) {
    // A glyph without an outline, such as the space, has no pixels and takes no room, but its
    // advance is still stored below.
    if (b.pixels == nullptr) continue;
    // When the next glyph would cross the right edge, a new shelf starts below the tallest one so
    // far. The one-pixel gaps keep neighbours from bleeding into each other under filtering.
    if (penX + b.width + 1 > kAtlasWidth) {
      penX = 1;
      penY += shelf + 1;
      shelf = 0;
    }
    b.x = penX;
    b.y = penY;
    penX += b.width + 1;
    shelf = std::max(shelf, b.height);
  }
  // Doubles until the last shelf fits: penY 201 with a shelf of 60 needs 262 rows, so the height
  // becomes 512.
  int atlasHeight = 64;
  while (atlasHeight < penY + shelf + 1) atlasHeight *= 2;
  // The distance sits in alpha; colour stays white so filtering adds no dark fringe.
  Image image(kAtlasWidth, atlasHeight, {255, 255, 255, 0});
  const float w = static_cast<float>(kAtlasWidth);
  const float h = static_cast<float>(atlasHeight);
  for (Baked& b : baked) {
    Glyph g;
    g.advance = b.advance;
    if (b.pixels != nullptr) {
      for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
          image.Set(b.x + x, b.y + y, {255, 255, 255, b.pixels[y * b.width + x]});
        }
      }
      stbtt_FreeSDF(b.pixels, nullptr);
      g.visible = true;
      // stb's offsets point down from the baseline; ours point up.
      g.min = {static_cast<float>(b.xoff) / em, -static_cast<float>(b.yoff + b.height) / em};
      g.max = {static_cast<float>(b.xoff + b.width) / em, -static_cast<float>(b.yoff) / em};
      // Image rows count from the top but v from the bottom, so v is flipped: in a 512-high atlas,
      // a glyph at y 128 and 32 high spans v 0.6875 to 0.75.
      g.uvMin = {static_cast<float>(b.x) / w, 1.0f - static_cast<float>(b.y + b.height) / h};
      g.uvMax = {static_cast<float>(b.x + b.width) / w, 1.0f - static_cast<float>(b.y) / h};
    }
    m_glyphs.emplace(b.codepoint, g);
  }
  // A flat table with both characters counted from 32: 'A' then 'V' sits at 33 * 95 + 54 = 3189.
  // Kerning() must index it the same way.
  m_kerning.assign(kAsciiCount * kAsciiCount, 0.0f);
  for (int a = 0; a < kAsciiCount; ++a) {
    const int ga = stbtt_FindGlyphIndex(&info, a + kAsciiFirst);
    for (int b = 0; b < kAsciiCount; ++b) {
      const int gb = stbtt_FindGlyphIndex(&info, b + kAsciiFirst);
      m_kerning[static_cast<std::size_t>(a * kAsciiCount + b)] =
          static_cast<float>(stbtt_GetGlyphKernAdvance(&info, ga, gb)) * scale / em;
    }
  }
  m_atlas.SetImage(std::move(image));
  if (!HasGlyph(kFallback)) {
    Log("FontAtlas: " + path + " has no '?' glyph; text is not drawn");
    m_glyphs.clear();
    return false;
  }
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint) const {
  auto it = m_glyphs.find(codepoint);
  // The result is null only if '?' is missing as well, as in an atlas that is not loaded.
  if (it == m_glyphs.end()) it = m_glyphs.find(kFallback);
  return it == m_glyphs.end() ? nullptr : &it->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  const auto a = static_cast<int>(left) - kAsciiFirst;
  const auto b = static_cast<int>(right) - kAsciiFirst;
  // Characters below the space come out negative and are caught here; pairs outside printable
  // ASCII get no kerning.
  if (m_kerning.empty() || a < 0 || b < 0 || a >= kAsciiCount || b >= kAsciiCount) return 0.0f;
  return m_kerning[static_cast<std::size_t>(a * kAsciiCount + b)];
}

float FontAtlas::LineWidth(const std::u32string& line) const {
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Glyph* g = Find(line[i]);
    if (g == nullptr) continue;
    width += g->advance;
    // Kerning applies between neighbours only. Layout() moves its pen by the same rule; if the two
    // differed, centred and right-aligned lines would sit off their anchor.
    if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1]);
  }
  return width;
}

Vector2 FontAtlas::Measure(std::string_view text, float size, float lineSpacing) const {
  if (!IsLoaded() || text.empty()) return Vector2(0.0f);
  const std::vector<std::u32string> lines = SplitLines(Decode(text));
  float widest = 0.0f;
  for (const std::u32string& line : lines) widest = std::max(widest, LineWidth(line));
  return {widest * size, static_cast<float>(lines.size()) * m_lineHeight * lineSpacing * size};
}

void FontAtlas::Layout(std::string_view text, const TextStyle& style, std::vector<GlyphQuad>& out) const {
  if (!IsLoaded() || text.empty() || !(style.size > 0.0f) || !std::isfinite(style.size)) return;
  const std::vector<std::u32string> lines = SplitLines(Decode(text));
  const float step = m_lineHeight * style.lineSpacing;  // ems between baselines
  // SplitLines() returns at least one line, so the subtraction cannot wrap around.
  const float last = step * static_cast<float>(lines.size() - 1);
  float top = 0.0f;  // baseline of the first line, in ems
  switch (style.verticalAlign) {
    case VerticalAlign::Baseline: top = 0.0f; break;
    case VerticalAlign::Top: top = -m_ascent; break;
    case VerticalAlign::Bottom: top = last + m_descent; break;
    // The mean of the Top and Bottom cases. Two lines with step 1.2, ascent 0.9 and descent 0.3
    // give Top -0.9, Bottom 1.5 and Middle 0.3.
    case VerticalAlign::Middle: top = (last + m_descent - m_ascent) * 0.5f; break;
  }
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::u32string& line = lines[l];
    const float width = LineWidth(line);
    float pen = style.align == HorizontalAlign::Left ? 0.0f
                : style.align == HorizontalAlign::Centre ? -width * 0.5f
                                                         : -width;
    const float baseline = top - step * static_cast<float>(l);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph* g = Find(line[i]);
      if (g == nullptr) continue;
      // A space adds no quad but still moves the pen.
      if (g->visible) {
        const Vector2 origin(pen, baseline);
        out.push_back({(origin + g->min) * style.size, (origin + g->max) * style.size, g->uvMin, g->uvMax});
      }
      pen += g->advance;
      if (i + 1 < line.size()) pen += Kerning(line[i], line[i + 1]);
    }
  }
}

float FontAtlas::OutlineEdge(float outline) const {
  if (!(outline > 0.0f)) return EdgeValue();
  // One atlas pixel of distance is (128 / padding) / 255 in atlas values.
  const float pixels = std::min(outline, 0.2f) * static_cast<float>(m_bakeSize);
  // With bake size 48, padding 6 and outline 0.05, 2.4 pixels at about 0.084 each lower the edge
  // from 0.502 to about 0.301. The floor keeps it above 0, the value of the empty atlas around the
  // glyphs.
  return std::max(0.02f, EdgeValue() - pixels * (128.0f / static_cast<float>(m_padding)) / 255.0f);
}

}  // namespace engine
