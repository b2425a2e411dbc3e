/*
 * Draws through the 2D renderer into an offscreen target and checks single pixels, counts of
 * bright pixels and the draw statistics. The fixture's Frame helper is the common path: it opens a
 * device frame, runs the test's drawing between the renderer's Begin and End, reads the pixels
 * back and closes the frame. Positions count from the bottom left, while rows of a source picture
 * count from the top. Statistics are read after Frame returns and describe the latest frame, so
 * they have to be checked before another is drawn. Fill and mask behaviour is driven by tables of
 * cases.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteFactory.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {
namespace {

const Color kBlue(0, 0, 1, 1);
const Color32 kBlue32{0, 0, 255, 255};
const Color32 kRed32{255, 0, 0, 255};
const Color32 kWhite32{255, 255, 255, 255};
const Color32 kBlack32{0, 0, 0, 255};

class Renderer2DTest : public OffscreenTest {
 protected:
  // The base set-up runs first because the renderer is built on the fixture's device.
  void SetUp() override {
    OffscreenTest::SetUp();
    renderer = std::make_unique<Renderer2D>(device);
    ASSERT_TRUE(renderer->IsReady());
  }
  // The renderer is released here, while the device it was built on still exists.
  void TearDown() override { renderer.reset(); }

  // End has to come before ReadPixels, because quads are gathered into batches and have to reach
  // the target before it is read. The picture is returned by value, so it stays valid after the
  // frame is closed.
  Image Frame(const std::function<void(Renderer2D&)>& draw, const Color& clear = Color::Black()) {
    device.BeginFrame(clear);
    renderer->Begin();
    draw(*renderer);
    renderer->End();
    Image image = device.ReadPixels();
    device.EndFrame();
    return image;
  }
  Quad2D FullScreen(const Color& color) const {
    Quad2D q;
    q.size = {kWidth, kHeight};
    q.color = color;
    return q;
  }

  std::unique_ptr<Renderer2D> renderer;
};

TEST_F(Renderer2DTest, RectanglesArePlacedInPixelsFromTheBottomLeft) {
  // The rectangle covers x from 10 up to but not including 40, and y from 20 up to 60. The probes
  // sit on its outermost pixels and just beyond each of the four sides.
  const Image image = Frame([](Renderer2D& r) { r.DrawRect({10, 20}, {30, 40}, {0, 1, 0, 1}); });
  EXPECT_EQ(PixelAt(image, 10, 20), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(image, 39, 59), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt(image, 9, 30), kBlack32);
  EXPECT_EQ(PixelAt(image, 40, 30), kBlack32);
  EXPECT_EQ(PixelAt(image, 20, 60), kBlack32);
  EXPECT_EQ(PixelAt(image, 20, 19), kBlack32);
}

TEST_F(Renderer2DTest, TranslucentColourBlendsOverWhatIsBelow) {
  const Image image = Frame([](Renderer2D& r) { r.DrawRect({0, 0}, {64, 64}, {1, 0, 0, 0.5f}); }, kBlue);
  EXPECT_LE(ChannelDistance(PixelAt(image, 32, 32), {128, 0, 128, 255}), 1) << Describe(PixelAt(image, 32, 32));
  // The target has to stay opaque. Weighting the source alpha by itself would give 0.5 x 0.5 + 0.5
  // = 0.75, or about 191, instead of 255.
  EXPECT_EQ(PixelAt(image, 32, 32).a, 255);
}

TEST_F(Renderer2DTest, TexturesKeepTheirPictureUpright) {
  Image picture(2, 2);
  picture.Set(0, 0, kRed32);  // top row red
  picture.Set(1, 0, kRed32);
  picture.Set(0, 1, kBlue32);  // bottom row blue
  picture.Set(1, 1, kBlue32);
  // Nearest filtering keeps the two rows from mixing, so the colours can be compared exactly.
  // Drawn at 64 x 64, each texel covers 32 pixels, and the top row of the picture lands at y 32 to
  // 63.
  const Texture texture(picture, TextureFilter::Nearest);
  const Image image = Frame([&](Renderer2D& r) {
    Quad2D q;
    q.size = {64, 64};
    q.texture = &texture;
    r.DrawQuad(q);
  });
  EXPECT_EQ(PixelAt(image, 32, 48), kRed32);
  EXPECT_EQ(PixelAt(image, 32, 16), kBlue32);
}

TEST_F(Renderer2DTest, TransformScalesAboutAPivot) {
  // A 20 x 20 square at (54, 54) doubled about the screen centre covers 44..84.
  const Matrix4 scale = glm::translate(Matrix4(1.0f), Vector3(64, 64, 0)) * glm::scale(Matrix4(1.0f), Vector3(2, 2, 1)) *
                        glm::translate(Matrix4(1.0f), Vector3(-64, -64, 0));
  const Image image = Frame([&](Renderer2D& r) {
    Quad2D q;
    q.position = {54, 54};
    q.size = {20, 20};
    // The matrix product applies from right to left: move the pivot to the origin, scale, move
    // back. The edge at 54 becomes -10, then -20, then 44; the edge at 74 becomes 84.
    q.transform = scale;
    r.DrawQuad(q);
  });
  EXPECT_EQ(PixelAt(image, 45, 45), kWhite32);
  EXPECT_EQ(PixelAt(image, 83, 83), kWhite32);
  EXPECT_EQ(PixelAt(image, 42, 64), kBlack32);
  EXPECT_EQ(PixelAt(image, 86, 64), kBlack32);
}

struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  // The meaning depends on the method: 0 and 1 are left and right for horizontal and bottom and
  // top for vertical, while for radial fills 0 is the bottom and 2 the top.
  int origin;
  bool clockwise;
  std::vector<std::pair<Vector2, bool>> probes;  // fractions of the quad, and whether filled
};

// The parameter interface is added by itself because the fixture is already a gtest Test;
// TestWithParam would bring in a second Test base.
class FillTest : public Renderer2DTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, KeepsOnlyTheFilledPart) {
  const FillCase& c = GetParam();
  const Image image = Frame([&](Renderer2D& r) {
    Quad2D q = FullScreen(Color::White());
    q.fillMethod = c.method;
    q.fillAmount = c.amount;
    q.fillOrigin = c.origin;
    q.fillClockwise = c.clockwise;
    r.DrawQuad(q);
  });
  for (const auto& [at, filled] : c.probes) {
    // Probes are fractions of the quad. With a width of 128, 0.48 falls on pixel 61 and 0.52 on
    // 66, close to either side of a half fill that ends at 64.
    const Color32 p = PixelAt(image, static_cast<int>(at.x * kWidth), static_cast<int>(at.y * kHeight));
    EXPECT_EQ(p, filled ? kWhite32 : kBlack32) << at.x << "," << at.y;
  }
}

// A clockwise quarter from the top is the upper right quadrant. Three quarters clockwise from the
// bottom pass through lower left, upper left and upper right, leaving the lower right empty. The
// last two cases separate a fill of zero, which draws nothing, from no fill method, where the
// amount is ignored.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"horizontal_from_left", FillMethod::Horizontal, 0.5f, 0, true,
                 {{{0.25f, 0.5f}, true}, {{0.48f, 0.5f}, true}, {{0.52f, 0.5f}, false}, {{0.75f, 0.5f}, false}}},
        FillCase{"horizontal_from_right", FillMethod::Horizontal, 0.25f, 1, true,
                 {{{0.9f, 0.5f}, true}, {{0.7f, 0.5f}, false}, {{0.1f, 0.5f}, false}}},
        FillCase{"vertical_from_bottom", FillMethod::Vertical, 0.3f, 0, true,
                 {{{0.5f, 0.1f}, true}, {{0.5f, 0.5f}, false}}},
        FillCase{"vertical_from_top", FillMethod::Vertical, 0.3f, 1, true,
                 {{{0.5f, 0.9f}, true}, {{0.5f, 0.5f}, false}}},
        FillCase{"radial_quarter_from_top_clockwise", FillMethod::Radial360, 0.25f, 2, true,
                 {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}, {{0.25f, 0.25f}, false}}},
        FillCase{"radial_quarter_from_top_anticlockwise", FillMethod::Radial360, 0.25f, 2, false,
                 {{{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, false}, {{0.25f, 0.25f}, false}}},
        FillCase{"radial_three_quarters_from_bottom", FillMethod::Radial360, 0.75f, 0, true,
                 {{{0.25f, 0.25f}, true}, {{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}, {{0.75f, 0.25f}, false}}},
        FillCase{"radial_full", FillMethod::Radial360, 1.0f, 3, true,
                 {{{0.1f, 0.1f}, true}, {{0.9f, 0.9f}, true}, {{0.55f, 0.45f}, true}}},
        FillCase{"empty", FillMethod::Horizontal, 0.0f, 0, true, {{{0.01f, 0.5f}, false}}},
        FillCase{"no_fill_ignores_amount", FillMethod::None, 0.0f, 0, true, {{{0.9f, 0.9f}, true}}}),
    [](const auto& named) { return std::string(named.param.name); });

// A circle mask of radius 30 at the centre and a red cover over the whole
// screen, cleared blue.
struct MaskCase {
  const char* name;
  float maskSize;
  MaskInteraction interaction;
  Color32 centre;  // at the centre
  Color32 corner;  // far outside the circle
};

class MaskTest : public Renderer2DTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, CoverMeetsTheMaskShape) {
  const Texture circle = SpriteFactory::Circle(128);
  const MaskCase& c = GetParam();
  const Image image = Frame(
      [&](Renderer2D& r) {
        Quad2D mask;
        mask.texture = &circle;
        mask.size = Vector2(c.maskSize);
        // Shifting by half the size centres the mask on (64, 64): a size of 60 starts at 34 and
        // ends at 94.
        mask.position = Vector2(64.0f - c.maskSize * 0.5f);
        r.PushMask(mask);
        Quad2D cover = FullScreen({1, 0, 0, 1});
        // The mask is pushed first; the cover then says how it reacts to it.
        cover.mask = c.interaction;
        r.DrawQuad(cover);
      },
      kBlue);
  EXPECT_EQ(PixelAt(image, 64, 64), c.centre);
  EXPECT_EQ(PixelAt(image, 3, 3), c.corner);
  EXPECT_EQ(PixelAt(image, 124, 124), c.corner);
  // A mask of size zero has no rim, and with a radius of 0 these probes would all fall on the
  // centre.
  if (c.maskSize > 0.0f) {
    const float r = c.maskSize * 0.5f;
    EXPECT_EQ(PixelAt(image, 64 + static_cast<int>(r * 0.8f), 64), c.centre) << "inside the rim";
    EXPECT_EQ(PixelAt(image, 64, 64 + static_cast<int>(r * 1.2f)), c.corner) << "outside the rim";
    // With a radius of 30 the probe is 24 right and 24 up, about 33.9 from the centre. That is
    // outside the circle but inside its 60 x 60 square, so a mask that ignored the texture's shape
    // would fail here.
    EXPECT_EQ(PixelAt(image, 64 + static_cast<int>(r * 0.8f), 64 + static_cast<int>(r * 0.8f)), c.corner)
        << "a circle, not its square";
  }
}

// The zero-size case stands for a hole that has closed completely: the cover has to reach the
// centre as well.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    ::testing::Values(MaskCase{"hole_leaves_the_inside_uncovered", 60, MaskInteraction::VisibleOutsideMask, kBlue32, kRed32},
                      MaskCase{"inside_only", 60, MaskInteraction::VisibleInsideMask, kRed32, kBlue32},
                      MaskCase{"mask_ignored", 60, MaskInteraction::None, kRed32, kRed32},
                      MaskCase{"closed_hole_covers_everything", 0, MaskInteraction::VisibleOutsideMask, kRed32, kRed32}),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(Renderer2DTest, MasksDoNotLeakIntoTheNextFrameOrPastClear) {
  const Texture circle = SpriteFactory::Circle(64);
  Quad2D mask;
  mask.texture = &circle;
  mask.position = {34, 34};
  mask.size = {60, 60};
  // This frame just pushes the mask; its picture is dropped, as the point is what the next frame
  // does.
  Frame([&](Renderer2D& r) { r.PushMask(mask); });
  Quad2D cover = FullScreen({1, 0, 0, 1});
  cover.mask = MaskInteraction::VisibleOutsideMask;
  const Image next = Frame([&](Renderer2D& r) { r.DrawQuad(cover); });
  EXPECT_EQ(PixelAt(next, 64, 64), kRed32) << "no mask pushed this frame: nothing is held out";
  const Image cleared = Frame([&](Renderer2D& r) {
    r.PushMask(mask);
    r.ClearMasks();
    r.DrawQuad(cover);
  });
  EXPECT_EQ(PixelAt(cleared, 64, 64), kRed32);
  // Clearing takes away the mask's effect, but the shape pushed before it has already cost a draw
  // call.
  EXPECT_EQ(renderer->Stats().drawCalls, 2);  // the mask shape and the cover
}

TEST_F(Renderer2DTest, NineSliceKeepsCornersAtTheirPixelSize) {
  // The panel is 32 pixels wide with 8-pixel corners. Stretched to 128 it grows four times, so its
  // corners become 32 pixels; sliced, they stay at 8.
  const Texture panel = SpriteFactory::RoundedPanel(32, 32, 8);
  auto draw = [&](bool sliced) {
    return Frame([&](Renderer2D& r) {
      Quad2D q;
      q.size = {128, 128};
      q.texture = &panel;
      q.sliced = sliced;
      r.DrawQuad(q);
    });
  };
  const Image sliced = draw(true);
  const Image stretched = draw(false);
  // 6 px in from a corner is inside an 8 px rounding, but outside a stretched 32 px one.
  EXPECT_EQ(PixelAt(sliced, 6, 6), kWhite32);
  // The stretched corner has its centre at (32, 32), about 36 away from this pixel, which is more
  // than its radius of 32. The tolerance allows for soft edges in the scaled texture.
  EXPECT_LE(ChannelDistance(PixelAt(stretched, 6, 6), kBlack32), 8) << Describe(PixelAt(stretched, 6, 6));
  // The sliced corner is still round: this pixel lies about 9.2 from the corner's centre at (8,
  // 8), beyond the radius of 8.
  EXPECT_EQ(PixelAt(sliced, 1, 1), kBlack32);
  EXPECT_EQ(PixelAt(sliced, 64, 1), kWhite32);
  EXPECT_EQ(PixelAt(sliced, 126, 64), kWhite32);
}

TEST_F(Renderer2DTest, TextDrawsVisiblePixelsInsideItsMeasuredBox) {
  FontAtlas font;
  ASSERT_TRUE(font.LoadDefault());
  TextStyle style;
  style.size = 20;
  const Vector2 anchor(8, 50);
  const Vector2 box = font.Measure("Swaystack", 20);
  // The text has to fit to the right of the anchor. Otherwise the target's edge would cut it off
  // and the check for ink outside the box would prove little.
  ASSERT_LT(box.x, kWidth - anchor.x);
  const Image image = Frame([&](Renderer2D& r) { r.DrawText(font, "Swaystack", anchor, style); });
  int lit = 0, outside = 0, firstHalf = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Faint pixels at the soft edges of glyphs are left out, so both the ink and the outside
      // count rest on clearly drawn pixels.
      if (PixelAt(image, x, y).r < 100) continue;
      ++lit;
      firstHalf += x < anchor.x + box.x * 0.5f ? 1 : 0;
      // The anchor is on the baseline: the box reaches down by the descent and up by the ascent,
      // with two pixels to spare on each side.
      const bool inBox = x >= anchor.x - 2 && x <= anchor.x + box.x + 2 && y >= anchor.y - font.Descent(20) - 2 &&
                         y <= anchor.y + font.Ascent(20) + 2;
      outside += inBox ? 0 : 1;
    }
  }
  EXPECT_GT(lit, 150);
  EXPECT_EQ(outside, 0);
  // Between a quarter and three quarters of the ink has to lie in the left half, which catches
  // glyphs piled up at one end.
  EXPECT_GT(firstHalf, lit / 4);
  EXPECT_LT(firstHalf, lit * 3 / 4);
  // All nine glyphs go out in a single draw call.
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
}

TEST_F(Renderer2DTest, OutlineWidensTheInk) {
  FontAtlas font;
  ASSERT_TRUE(font.LoadDefault());
  auto ink = [&](float outline) {
    TextStyle style;
    style.size = 40;
    style.outline = outline;
    // The outline is white so that it passes the brightness test below and counts as ink.
    style.outlineColor = Color::White();
    const Image image = Frame([&](Renderer2D& r) { r.DrawText(font, "Go", {10, 40}, style); });
    int lit = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) lit += PixelAt(image, x, y).r > 100 ? 1 : 0;
    }
    return lit;
  };
  // The outlined text has to light more than a quarter more pixels than the plain text, so a
  // difference of a few edge pixels is not enough.
  EXPECT_GT(ink(0.08f), ink(0.0f) * 5 / 4);
}

TEST_F(Renderer2DTest, QuadsSharingATextureBatchIntoOneDrawCall) {
  const Texture star = SpriteFactory::Star(32);
  Frame([&](Renderer2D& r) {
    // Ten rectangles without a texture of their own have nothing between them that would split the
    // batch.
    for (int i = 0; i < 10; ++i) r.DrawRect({static_cast<float>(i) * 10, 0}, {8, 8}, Color::White());
  });
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  Frame([&](Renderer2D& r) {
    r.DrawRect({0, 0}, {8, 8}, Color::White());
    Quad2D q;
    q.texture = &star;
    q.size = {16, 16};
    r.DrawQuad(q);
    r.DrawQuad(q);
    r.DrawRect({20, 0}, {8, 8}, Color::White());
  });
  // The order of drawing is kept, so the last rectangle cannot join the first across the stars:
  // one rectangle, two stars, one rectangle make three batches. Four quads of two triangles each
  // make eight.
  EXPECT_EQ(renderer->Stats().drawCalls, 3);
  EXPECT_EQ(renderer->Stats().triangles, 8);
}

}  // namespace
}  // namespace engine::test
