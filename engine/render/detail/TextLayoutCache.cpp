#include "engine/render/detail/TextLayoutCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frames a layout may go undrawn before it is dropped, and how often to look.
constexpr std::uint64_t kDropAfterFrames = 120;
constexpr std::uint64_t kSweepEvery = 60;

}  // namespace

const std::vector<GlyphQuad>& TextLayoutCache::Layout(const FontAtlas& font, std::string_view text,
                                                      const TextStyle& style) {
  static const std::vector<GlyphQuad> kNothing;
  // Nothing to lay out is not kept (a size that is not a number would never meet itself again).
  if (text.empty() || !font.IsLoaded() || !(style.size > 0.0f) || !std::isfinite(style.size) ||
      !std::isfinite(style.lineSpacing)) {
    return kNothing;
  }
  const Shape shape{font.AtlasTexture().Uid(), font.AtlasTexture().Version(), style.size, style.lineSpacing,
                    style.align, style.verticalAlign};
  auto it = m_entries.find(text);
  if (it == m_entries.end()) it = m_entries.emplace(std::string(text), std::vector<Entry>{}).first;
  std::vector<Entry>& entries = it->second;
  auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.shape == shape; });
  if (entry == entries.end()) {
    entries.push_back({shape, {}, 0});
    entry = entries.end() - 1;
    font.Layout(text, style, entry->glyphs);
    ++m_made;
  }
  entry->lastUsed = m_frame;
  return entry->glyphs;
}

void TextLayoutCache::EndFrame() {
  ++m_frame;
  if (m_frame % kSweepEvery != 0) return;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    std::erase_if(it->second, [&](const Entry& e) { return m_frame - e.lastUsed > kDropAfterFrames; });
    it = it->second.empty() ? m_entries.erase(it) : std::next(it);
  }
}

std::size_t TextLayoutCache::Size() const {
  std::size_t n = 0;
  for (const auto& [text, entries] : m_entries) n += entries.size();
  return n;
}

}  // namespace engine
