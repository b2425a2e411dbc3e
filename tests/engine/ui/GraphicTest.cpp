/*
 * Checks the setters and measurements of images and texts, mostly on a single component in a fresh
 * test scene. Bad input falls into two groups: finite values out of range are clamped or replaced
 * by a default, while non-finite ones are logged and leave the old value in place. LogCapture is
 * created after the valid setup calls, so the line counts cover only the calls that follow it. The
 * text measure function is shared by all Text objects, so a test that replaces it must put the
 * default back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

TEST(UiImage, FillAmountIsClampedToZeroToOne) {
  test::UiScene scene;
  UiImage& image = scene.Box("star", scene.root(), {}, {50, 50}).gameObject().AddComponent<UiImage>();
  EXPECT_EQ(image.fillAmount(), 1.0f);
  // Exact comparison works here because a value inside the range is stored unchanged and the
  // limits are exact floats. The huge negative value is finite, so it is clamped like the others.
  const struct { float in, out; } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {7, 1}, {-1e30f, 0}};
  for (const auto& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

// Infinity is refused here, not clamped to 1 as the finite 7 is. Both calls log, and 0.4 survives
// both.
TEST(UiImage, ANonFiniteFillAmountLogsAndKeepsTheLastOne) {
  test::UiScene scene;
  UiImage& image = scene.Box("star", scene.root(), {}, {50, 50}).gameObject().AddComponent<UiImage>();
  image.SetFillAmount(0.4f);
  LogCapture log;
  image.SetFillAmount(std::nanf(""));
  image.SetFillAmount(INFINITY);
  EXPECT_EQ(image.fillAmount(), 0.4f);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "UiImage: ignored a non-finite fill amount on star");
}

// Radial360 takes origins 0..3. An origin outside the method's range becomes 0 and does not keep
// the earlier 3.
TEST(UiImage, FillOriginMustSuitTheFillMethod) {
  test::UiScene scene;
  UiImage& image = scene.Box("dial", scene.root(), {}, {50, 50}).gameObject().AddComponent<UiImage>();
  image.SetFillMethod(UiImage::FillMethod::Radial360);
  image.SetFillOrigin(3);
  EXPECT_EQ(image.fillOrigin(), 3);
  {
    // The inner scope limits the capture to the one bad call.
    LogCapture log;
    image.SetFillOrigin(4);
    EXPECT_EQ(image.fillOrigin(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  image.SetFillOrigin(2);
  // Changing the method checks the stored origin again: 2 is valid for Radial360 but not for
  // Horizontal, so it falls back to 0. Without this, an image could keep an origin its method does
  // not have.
  image.SetFillMethod(UiImage::FillMethod::Horizontal);  // origins 0..1 only
  EXPECT_EQ(image.fillOrigin(), 0);
  EXPECT_EQ(UiImage::OriginCount(UiImage::FillMethod::Vertical), 2);
  EXPECT_EQ(UiImage::OriginCount(UiImage::FillMethod::None), 1);
}

TEST(UiImage, WithoutASpriteItIsAPlainRectangleInItsColour) {
  test::UiScene scene;
  UiImage& image = scene.Box("panel", scene.root(), {}, {50, 50}).gameObject().AddComponent<UiImage>();
  EXPECT_FALSE(image.hasSprite());
  image.SetSprite("coin");
  EXPECT_TRUE(image.hasSprite());
  EXPECT_EQ(image.sprite(), "coin");
  image.SetSprite("");
  EXPECT_FALSE(image.hasSprite());
}

TEST(Graphic, TheDrawnColourIsTheColourTimesTheTint) {
  test::UiScene scene;
  UiImage& image = scene.Box("panel", scene.root(), {}, {50, 50}).gameObject().AddComponent<UiImage>();
  image.SetColor({1.0f, 0.5f, 0.25f, 0.8f});
  EXPECT_EQ(image.drawColor(), Color(1.0f, 0.5f, 0.25f, 0.8f));
  image.SetTint({0.5f, 0.5f, 1.0f, 0.5f});
  EXPECT_EQ(image.drawColor(), Color(0.5f, 0.25f, 0.25f, 0.4f));
  EXPECT_EQ(image.color(), Color(1.0f, 0.5f, 0.25f, 0.8f));
}

TEST(Graphic, WithoutARectTransformItIsNeverHit) {
  test::UiScene scene;
  GameObject& loose = GameObject::Create("loose");
  // The parent is the canvas root, so the missing RectTransform is what keeps this image from
  // being hit, not a missing canvas.
  loose.transform().SetParent(&scene.root().transform(), false);
  UiImage& image = loose.AddComponent<UiImage>();
  EXPECT_FALSE(image.Raycast({540, 960}));
  EXPECT_EQ(UiEventSystem::RaycastTopmost({540, 960}), nullptr);
}

// Width comes from the longest line and height from the number of lines. "ab\nlonger" at size 40
// gives 6 x 20 = 120 by 2 x 48 = 96.
TEST(Text, TheDefaultMeasureIsHalfTheSizePerCharacterAndOnePointTwoPerLine) {
  const struct {
    const char* text;
    float size;
    Vector2 expected;
  } cases[] = {
      {"", 40, {0, 0}},
      {"abc", 40, {60, 48}},
      {"ab\nlonger", 40, {120, 96}},
      {"caf\xC3\xA9", 20, {40, 24}},  // four code points in five bytes
      {"level 1", 100, {350, 120}},
  };
  for (const auto& c : cases) {
    const Vector2 m = Text::DefaultMeasure(c.text, c.size);
    EXPECT_FLOAT_EQ(m.x, c.expected.x) << c.text;
    EXPECT_FLOAT_EQ(m.y, c.expected.y) << c.text;
  }
}

TEST(Text, TheRendererCanInstallItsOwnMeasure) {
  test::UiScene scene;
  Text& label = scene.Box("label", scene.root(), {}, {300, 60}).gameObject().AddComponent<Text>();
  label.SetText("level 3");
  label.SetFontSize(30);
  // "level 3" has seven characters: 7 x 15 = 105 wide and 30 x 1.2 = 36 high.
  EXPECT_EQ(label.preferredSize(), Vector2(105, 36));

  std::string seenText;
  float seenSize = 0;
  // The lambda refers to locals of this test, so it must be uninstalled before they go out of
  // scope.
  Text::SetMeasureFunction([&](std::string_view text, float size) {
    seenText = std::string(text);
    seenSize = size;
    return Vector2(11, 22);
  });
  EXPECT_EQ(label.preferredSize(), Vector2(11, 22));
  EXPECT_EQ(seenText, "level 3");
  EXPECT_EQ(seenSize, 30.0f);
  Text::SetMeasureFunction({});
  // The size is back although neither text nor font size was set again, so preferredSize must not
  // hold on to a result from the replaced function.
  EXPECT_EQ(label.preferredSize(), Vector2(105, 36));
}

// Zero counts as bad, as do negative and non-finite sizes. Each call logs its own line.
TEST(Text, ABadFontSizeLogsAndIsIgnored) {
  test::UiScene scene;
  Text& label = scene.Box("label", scene.root(), {}, {300, 60}).gameObject().AddComponent<Text>();
  label.SetFontSize(24);
  LogCapture log;
  label.SetFontSize(0);
  label.SetFontSize(-3);
  label.SetFontSize(std::nanf(""));
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(label.fontSize(), 24.0f);
  label.SetAlignment(TextAnchor::MiddleCenter);
  EXPECT_EQ(label.alignment(), TextAnchor::MiddleCenter);
}

// The width is kept within 0..0.1: 0.5 becomes 0.1 and -1 becomes 0.
TEST(Text, TheOutlineIsClampedAndANonFiniteWidthLogsAndIsIgnored) {
  test::UiScene scene;
  Text& label = scene.Box("label", scene.root(), {}, {300, 60}).gameObject().AddComponent<Text>();
  EXPECT_EQ(label.outline(), 0.0f);
  label.SetOutline(0.06f, Color(0.2f, 0.1f, 0.3f, 1.0f));
  EXPECT_FLOAT_EQ(label.outline(), 0.06f);
  EXPECT_EQ(label.outlineColor(), Color(0.2f, 0.1f, 0.3f, 1.0f));
  label.SetOutline(0.5f, Color::Black());
  EXPECT_FLOAT_EQ(label.outline(), 0.1f);
  label.SetOutline(-1.0f, Color::Black());
  EXPECT_EQ(label.outline(), 0.0f);
  LogCapture log;
  label.SetOutline(std::nanf(""), Color::White());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("outline"), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(label.outline(), 0.0f);
  // A refused width rejects the whole call: the colour stays black and does not turn white.
  EXPECT_EQ(label.outlineColor(), Color::Black());
}

}  // namespace
