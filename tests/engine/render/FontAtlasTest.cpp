/*
 * Checks that text is measured and laid out consistently and that bad fonts fail quietly. Most
 * tests share one regular DejaVu Sans font and compare its results with each other, so they depend
 * on few exact glyph sizes. The later tests load fonts of their own to cover missing files, broken
 * files and the bold face. A font that did not load measures as zero and lays out no glyphs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"

namespace engine::test {
namespace {

// The font is loaded once before the first test of the suite and deleted after the last. The tests
// share it, so none may change it or load another face into it.
class FontAtlasTest : public ::testing::Test {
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
};
FontAtlas* FontAtlasTest::font = nullptr;

TEST_F(FontAtlasTest, LongerWordsMeasureWider) {
  const Vector2 sway = font->Measure("Sway", 32);
  const Vector2 swaystack = font->Measure("Swaystack", 32);
  EXPECT_GT(sway.x, 32.0f);
  EXPECT_GT(swaystack.x, sway.x + 50.0f);
  // Height comes from the number of lines, not from the letters, so the two words are equally
  // high.
  EXPECT_EQ(swaystack.y, sway.y);
  // Widths scale in step with the size: twice 32 gives twice the width.
  EXPECT_NEAR(font->Measure("Swaystack", 64).x, 2.0f * swaystack.x, 0.01f);
}

TEST_F(FontAtlasTest, LinesStackByTheLineHeight) {
  const float line = font->LineHeight(20);
  EXPECT_GT(line, 20.0f);  // DejaVu's line is about 1.16 em
  EXPECT_LT(line, 26.0f);
  EXPECT_NEAR(font->Measure("level\n1", 20).y, 2.0f * line, 1e-3f);
  // The last argument multiplies the line spacing, so two lines at 1.5 measure 2 * 1.5 = 3 line
  // heights.
  EXPECT_NEAR(font->Measure("level\n1", 20, 1.5f).y, 3.0f * line, 1e-3f);
  // The block is as wide as its widest line, here "level".
  EXPECT_EQ(font->Measure("level\n1", 20).x, font->Measure("level", 20).x);
  // Empty text has no height either; it does not count as one blank line.
  EXPECT_EQ(font->Measure("", 20), Vector2(0.0f));
}

TEST_F(FontAtlasTest, CoversLatinOneAndCommonMarks) {
  for (char32_t c : {U'A', U'z', U'~', U'é', U'ß', U'Ü', U'€', U'…', U'★'}) EXPECT_TRUE(font->HasGlyph(c)) << int(c);
  // Unknown and malformed text draws as '?', never as nothing.
  EXPECT_EQ(font->Measure("\xE4\xB8\xAD", 30).x, font->Measure("?", 30).x);
  // A lead byte of a two-byte UTF-8 letter with nothing after it must not make the decoder read
  // past the end.
  EXPECT_EQ(font->Measure("\xC3", 30).x, font->Measure("?", 30).x);
  // The byte 0xFF cannot occur in UTF-8; one '?' replaces it and decoding resumes at the 'a'. The
  // literal is split because "\xFFa" would be read as a single, longer hex escape.
  EXPECT_EQ(font->Measure("\xFF" "a", 30).x, font->Measure("?a", 30).x);
  std::vector<GlyphQuad> quads;
  font->Layout("caf\xC3\xA9", {}, quads);
  EXPECT_EQ(quads.size(), 4u) << "a two-byte letter is one glyph";
}

TEST_F(FontAtlasTest, LayoutHonoursTheAlignments) {
  std::vector<GlyphQuad> left, centre, right;
  TextStyle style;
  style.size = 40;
  font->Layout("Hello", style, left);
  style.align = HorizontalAlign::Centre;
  font->Layout("Hello", style, centre);
  style.align = HorizontalAlign::Right;
  font->Layout("Hello", style, right);
  ASSERT_EQ(left.size(), 5u);
  const float width = font->Measure("Hello", 40).x;
  // Comparing with the left-aligned layout cancels the space beside the glyphs: centring shifts
  // the text by half its width, right alignment by the whole.
  EXPECT_NEAR(centre[0].min.x, left[0].min.x - width * 0.5f, 1e-3f);
  EXPECT_NEAR(right[4].max.x, left[4].max.x - width, 1e-3f);
  EXPECT_LT(left[0].min.y, 1.0f);  // 'H' sits on the baseline...
  EXPECT_GT(left[0].max.y, 25.0f);  // ...and rises about 0.73 em

  std::vector<GlyphQuad> top;
  // The style still carries the right alignment from above, which does not matter as only y is
  // checked.
  style.verticalAlign = VerticalAlign::Top;
  font->Layout("H", style, top);
  EXPECT_LT(top[0].max.y, 0.5f) << "top-aligned text hangs below its anchor";
}

TEST_F(FontAtlasTest, AtlasHoldsADistanceField) {
  const Image& atlas = font->AtlasTexture().GetImage();
  ASSERT_FALSE(atlas.Empty());
  int inside = 0, outside = 0;
  for (int y = 0; y < atlas.Height(); ++y) {
    for (int x = 0; x < atlas.Width(); ++x) {
      const int a = atlas.At(x, y).a;
      // The two limits leave a gap round the edge value, so pixels on the slope between inside and
      // outside are counted in neither sum.
      inside += a > 140 ? 1 : 0;  // the glyph edge sits at 128
      outside += a < 60 ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 5000);
  EXPECT_GT(outside, inside);
}

TEST(FontAtlas, MissingOrBrokenFontLogsOneLineAndMeasuresNothing) {
  LogCapture log;
  FontAtlas missing;
  EXPECT_FALSE(missing.Load("/nonexistent/NoSuchFont.ttf"));
  // Fatal, because the next line indexes the first entry.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "FontAtlas: cannot read font file /nonexistent/NoSuchFont.ttf; text is not drawn");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(missing.Measure("Sway", 30), Vector2(0.0f));

  const std::string junk = ::testing::TempDir() + "swaystack-not-a-font.ttf";
  // The stream is a temporary, so it is closed and its bytes written at the end of this statement,
  // before Load opens the file.
  std::ofstream(junk) << "this is not a font";
  FontAtlas broken;
  EXPECT_FALSE(broken.Load(junk));
  EXPECT_EQ(log.Lines().size(), 2u);
  std::vector<GlyphQuad> quads;
  broken.Layout("Sway", {}, quads);
  EXPECT_TRUE(quads.empty());
}

TEST(FontAtlas, BuildTimePathPointsAtDejaVuSans) {
  EXPECT_NE(FontAtlas::BuiltInPath().find("DejaVuSans.ttf"), std::string::npos) << FontAtlas::BuiltInPath();
  EXPECT_NE(FontAtlas::BuiltInPath(FontFace::Bold).find("DejaVuSans-Bold.ttf"), std::string::npos)
      << FontAtlas::BuiltInPath(FontFace::Bold);
}

// The bold face is its own font: its strokes are heavier, so words run wider.
TEST(FontAtlas, TheBoldFaceLoadsAndSetsWiderThanTheRegularOne) {
  FontAtlas regular, bold;
  ASSERT_TRUE(regular.LoadDefault());
  ASSERT_TRUE(bold.LoadDefault(48, FontFace::Bold)) << "DejaVuSans-Bold.ttf (fonts-dejavu-core) is needed";
  EXPECT_GT(bold.Measure("Swaystack", 40).x, regular.Measure("Swaystack", 40).x * 1.05f);
  // The faces share nearly the same line height, so mixing them leaves the line spacing alone.
  EXPECT_NEAR(bold.LineHeight(40), regular.LineHeight(40), 0.5f);
}

}  // namespace
}  // namespace engine::test
