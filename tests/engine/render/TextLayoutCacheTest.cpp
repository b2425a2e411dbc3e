// A label drawn frame after frame with the same text is laid out once; a new
// text, size or alignment is laid out anew; what is no longer drawn is dropped.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/detail/TextLayoutCache.h"

namespace engine::test {
namespace {

// The font is static, so one load serves the suite, while googletest builds a new fixture, and
// with it an empty cache, for each test.
class TextLayoutCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font = new FontAtlas();
    ASSERT_TRUE(font->LoadDefault()) << "DejaVuSans.ttf (fonts-dejavu-core) is needed";
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  static FontAtlas* font;
  TextLayoutCache cache;
};
FontAtlas* TextLayoutCacheTest::font = nullptr;

// Quads are compared exactly, not within a tolerance. The size check leaves this helper before the
// loop could index past the shorter list.
void ExpectSameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].min, b[i].min) << i;
    EXPECT_EQ(a[i].max, b[i].max) << i;
    EXPECT_EQ(a[i].uvMin, b[i].uvMin) << i;
    EXPECT_EQ(a[i].uvMax, b[i].uvMax) << i;
  }
}

TEST_F(TextLayoutCacheTest, TheSameLabelEveryFrameIsLaidOutOnceAndDrawsTheFontsOwnLayout) {
  TextStyle style;
  style.size = 40;
  style.align = HorizontalAlign::Centre;
  std::vector<GlyphQuad> direct;
  font->Layout("level 12\n1250", style, direct);
  for (int frame = 0; frame < 300; ++frame) {
    ExpectSameQuads(cache.Layout(*font, "level 12\n1250", style), direct);
    // The change reaches the cache in the next frame's Layout, which must still find the first
    // entry.
    style.color = frame % 2 == 0 ? Color::White() : Color(1, 0.5f, 0, 1);  // colours need no new layout
    style.outline = frame % 3 == 0 ? 0.0f : 0.05f;
    cache.EndFrame();
  }
  EXPECT_EQ(cache.LayoutsMade(), 1u);
  EXPECT_EQ(cache.Size(), 1u);
}

struct Change {
  const char* what;
  std::string text;
  TextStyle style;
};

TEST_F(TextLayoutCacheTest, ANewTextSizeOrAlignmentIsLaidOutAnew) {
  const TextStyle base;
  // Only the first row differs as written; the rest are edited by index below, so keep the row
  // order in step with those lines.
  std::vector<Change> changes = {{"text", "1251", base}, {"size", "1250", base}, {"align", "1250", base},
                                 {"vertical", "1250", base}, {"spacing", "1250", base}};
  changes[1].style.size = 48;
  changes[2].style.align = HorizontalAlign::Right;
  changes[3].style.verticalAlign = VerticalAlign::Top;
  changes[4].style.lineSpacing = 1.5f;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    TextLayoutCache fresh;
    fresh.Layout(*font, "1250", base);
    std::vector<GlyphQuad> direct;
    font->Layout(change.text, change.style, direct);
    ExpectSameQuads(fresh.Layout(*font, change.text, change.style), direct);
    // One layout for the base label and one for the changed one. A setting left out of the lookup
    // would give 1 here and the wrong quads above.
    EXPECT_EQ(fresh.LayoutsMade(), 2u);
    fresh.Layout(*font, "1250", base);  // the first one is still kept
    EXPECT_EQ(fresh.LayoutsMade(), 2u);
  }
}

TEST_F(TextLayoutCacheTest, LayoutsNoLongerDrawnAreDroppedAndNothingIsKeptForEmptyOrBadText) {
  // A counter that changes every frame leaves a bounded trail, not one entry per value.
  TextStyle style;
  for (int frame = 0; frame < 1000; ++frame) {
    cache.Layout(*font, std::to_string(frame), style);
    cache.Layout(*font, "score", style);
    cache.EndFrame();
  }
  // 1000 different counters plus a single layout of "score", which is drawn every frame and so is
  // never dropped.
  EXPECT_EQ(cache.LayoutsMade(), 1001u);
  EXPECT_LE(cache.Size(), 200u);
  // Frames that draw nothing still age the entries; 200 of them must empty the cache.
  for (int frame = 0; frame < 200; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.Size(), 0u);
  // NaN is unequal even to itself, so an entry kept under such a size could not be found again by
  // comparing.
  style.size = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(cache.Layout(*font, "nan", style).empty());
  style.size = 32;
  EXPECT_TRUE(cache.Layout(*font, "", style).empty());
  EXPECT_EQ(cache.Size(), 0u);
  FontAtlas unloaded;
  EXPECT_TRUE(cache.Layout(unloaded, "text", style).empty());
  EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
}  // namespace engine::test
