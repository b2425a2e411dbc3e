#pragma once
// Internal to engine/render: the glyph quads of the strings a pass draws,
// laid out once and kept while they are drawn, so a label whose text stays
// the same costs no layout and no allocation frame after frame. A layout
// unused for a while is dropped (a counter that changes every frame leaves
// one stale entry per value, not an ever-growing list).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/FontAtlas.h"

namespace engine {

class TextLayoutCache {
 public:
  // The quads FontAtlas::Layout gives for `text` in `style`, from the cache
  // when the same font (the same bake of it), string and layout were asked
  // for before. The reference holds until the next call or EndFrame.
  const std::vector<GlyphQuad>& Layout(const FontAtlas& font, std::string_view text, const TextStyle& style);
  // Once per frame of the pass: forgets layouts not used for a while.
  void EndFrame();

  std::size_t Size() const;
  // Layouts made so far (cache misses), for the tests.
  std::uint64_t LayoutsMade() const { return m_made; }

 private:
  // What decides the quads, beside the string: colours and outlines do not.
  struct Shape {
    std::uint64_t fontUid = 0;
    std::uint64_t fontVersion = 0;
    float size = 0.0f;
    float lineSpacing = 0.0f;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Baseline;
    bool operator==(const Shape&) const = default;
  };
  struct Entry {
    Shape shape;
    std::vector<GlyphQuad> glyphs;
    std::uint64_t lastUsed = 0;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
  };

  // Each string keeps its layouts in the shapes it was drawn in (usually one).
  std::unordered_map<std::string, std::vector<Entry>, Hash, Equal> m_entries;
  std::uint64_t m_frame = 0;
  std::uint64_t m_made = 0;
};

}  // namespace engine
