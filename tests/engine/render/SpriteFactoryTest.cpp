/*
 * Generates each sprite shape and samples its alpha at chosen points, expecting solid cover inside
 * the shape and almost none outside. The shapes are table rows run through one parameterised test,
 * which also counts partly covered pixels to prove that edges are smoothed. Separate tests check
 * built-in colours, the panel's border and the size limits.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/SpriteFactory.h"

namespace engine::test {
namespace {

// Alpha at a point given in fractions of the picture, (0, 0) bottom-left.
int AlphaAt(const Texture& t, float fx, float fy) {
  // The clamp matters at the far edge: in a 64-pixel picture 0.5 gives column 32, but 1.0 gives 64
  // and is pulled back to 63.
  const int x = std::clamp(static_cast<int>(fx * static_cast<float>(t.Width())), 0, t.Width() - 1);
  const int y = std::clamp(static_cast<int>(fy * static_cast<float>(t.Height())), 0, t.Height() - 1);
  return t.GetImage().AtScreen(x, y).a;
}

struct Probe {
  float x, y;
  bool opaque;
};

struct SpriteCase {
  const char* name;
  // A function instead of a finished texture, so the sprite is generated inside the running test.
  std::function<Texture()> make;
  std::vector<Probe> probes;
};

class SpriteTest : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteTest, CoversWhereTheShapeIsAndNothingElse) {
  const Texture t = GetParam().make();
  // Must come before the probes: with a width of 0, AlphaAt would clamp to an upper limit of -1,
  // below its lower one, which std::clamp doesn't allow.
  ASSERT_FALSE(t.GetImage().Empty());
  for (const Probe& p : GetParam().probes) {
    const int a = AlphaAt(t, p.x, p.y);
    // Alpha from 15 to 240 fails either way, so place probes well away from a smoothed edge.
    if (p.opaque) {
      EXPECT_GT(a, 240) << p.x << "," << p.y;
    } else {
      EXPECT_LT(a, 15) << p.x << "," << p.y;
    }
  }
  // Edges are anti-aliased: some pixels are partly covered.
  int partial = 0;
  for (int y = 0; y < t.Height(); ++y) {
    for (int x = 0; x < t.Width(); ++x) {
      const int a = t.GetImage().At(x, y).a;
      partial += (a > 20 && a < 235) ? 1 : 0;
    }
  }
  EXPECT_GT(partial, 8);
}

// Points are measured from the bottom-left. The star is solid near the top and clear near the
// bottom, so an upside-down picture would fail.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SpriteTest,
    ::testing::Values(
        SpriteCase{"circle", [] { return SpriteFactory::Circle(64); },
                   {{0.5f, 0.5f, true}, {0.5f, 0.95f, true}, {0.02f, 0.02f, false}, {0.98f, 0.98f, false}}},
        SpriteCase{"ring", [] { return SpriteFactory::Ring(64, 0.2f); },
                   {{0.5f, 0.5f, false}, {0.5f, 0.96f, true}, {0.04f, 0.5f, true}, {0.02f, 0.02f, false}}},
        SpriteCase{"star", [] { return SpriteFactory::Star(96); },
                   {{0.5f, 0.5f, true}, {0.5f, 0.93f, true}, {0.5f, 0.99f, false}, {0.15f, 0.85f, false},
                    {0.5f, 0.1f, false}}},
        SpriteCase{"coin", [] { return SpriteFactory::Coin(64); },
                   {{0.5f, 0.5f, true}, {0.1f, 0.5f, true}, {0.03f, 0.03f, false}}},
        SpriteCase{"hand", [] { return SpriteFactory::Hand(100); },
                   {{0.40f, 0.80f, true}, {0.52f, 0.34f, true}, {0.9f, 0.9f, false}, {0.05f, 0.95f, false}}},
        SpriteCase{"panel", [] { return SpriteFactory::RoundedPanel(80, 40, 12); },
                   {{0.5f, 0.5f, true}, {0.5f, 0.02f, true}, {0.01f, 0.01f, false}, {0.99f, 0.99f, false}}}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(SpriteFactory, CoinAndHandCarryTheirOwnColours) {
  const Texture coin = SpriteFactory::Coin(64);
  // Pixel coordinates here, not fractions, and again counted from the bottom-left.
  const Color32 face = coin.GetImage().AtScreen(32, 40);
  EXPECT_GT(face.r, 200);
  EXPECT_GT(face.g, 130);
  EXPECT_LT(face.b, 120) << "gold, not white";
  const Texture hand = SpriteFactory::Hand(100);
  const Color32 skin = hand.GetImage().AtScreen(52, 30);
  EXPECT_GT(skin.r, 230);
  const Color32 cuff = hand.GetImage().AtScreen(54, 9);
  EXPECT_GT(cuff.b, cuff.r + 60);
}

TEST(SpriteFactory, PanelBorderMatchesItsCornerAndSizesAreClamped) {
  const Texture panel = SpriteFactory::RoundedPanel(64, 64, 10);
  // The border is one pixel more than the corner radius of 10, on all four sides.
  EXPECT_EQ(panel.border, Vector4(11.0f));
  // Sizes out of range are brought to the nearest limit, 4 or 1024.
  EXPECT_EQ(SpriteFactory::Circle(-5).Width(), 4);
  EXPECT_EQ(SpriteFactory::Circle(100000).Width(), 1024);
}

}  // namespace
}  // namespace engine::test
