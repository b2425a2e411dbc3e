/*
 * Checks how canvases map units to screen pixels, in which order their graphics are drawn and
 * which graphic a hit test finds. A canvas takes its scale from the screen width, and rectangles
 * below it are laid out in units and read back in pixels through screenRect. Draw order goes by
 * the root canvas's sort order and then by the hierarchy, and the hit tests look for the topmost
 * graphic in that order. The screen size is shared static state, so the Screen tests put the
 * default back when they finish.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using test::ExpectRect;

namespace {

TEST(Screen, AHeadlessRunHasAVirtualPortraitPhoneScreen) {
  Screen::ResetToDefault();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_TRUE(Screen::SetSize(540, 960));
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  Screen::ResetToDefault();
}

TEST(Screen, ANonPositiveSizeLogsAndKeepsTheOldOne) {
  // Differs from the default size, so a rejected call that fell back to the default would fail the
  // checks below.
  Screen::SetSize(720, 1280);
  const int bad[][2] = {{0, 100}, {100, 0}, {-5, 10}, {10, -5}};
  for (const auto& size : bad) {
    // A fresh capture for each size makes the count below one line per rejected call, not a
    // running total.
    LogCapture log;
    EXPECT_FALSE(Screen::SetSize(size[0], size[1]));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
  }
  Screen::ResetToDefault();
}

// A screen size in pixels, the canvas scale expected for it, and the root rectangle in canvas
// units, which is the screen size divided by the scale. The corner test leaves rectSize empty
// because it does not read it.
struct ScaleCase {
  int width, height;
  float factor;
  Vector2 rectSize;
};

TEST(Canvas, ScalesByTheWidthSoTheRootRectIsTheScreenOverTheFactor) {
  // The factor is the screen width over the reference width of 1080, and the height plays no part.
  // For 720 x 1600 it is 720 / 1080 = 2/3, so the root is 720 / (2/3) = 1080 wide and 1600 / (2/3)
  // = 2400 high.
  const ScaleCase cases[] = {
      {1080, 1920, 1.0f, {1080, 1920}},        {540, 960, 0.5f, {1080, 1920}},
      {1080, 2340, 1.0f, {1080, 2340}},  // a taller phone: the extra height goes to the canvas
      {1440, 2560, 4.0f / 3.0f, {1080, 1920}}, {720, 1600, 2.0f / 3.0f, {1080, 2400}},
  };
  for (const ScaleCase& c : cases) {
    test::UiScene scene(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_NEAR(scene.canvas->scaleFactor(), c.factor, 1e-6f);
    EXPECT_NEAR(scene.canvas->rectSize().x, c.rectSize.x, 1e-3f);
    EXPECT_NEAR(scene.canvas->rectSize().y, c.rectSize.y, 1e-3f);
    // The root rectangle, centred on its pivot, covers the whole screen.
    ExpectRect(scene.root().rect(), Rect(-c.rectSize * 0.5f, c.rectSize));
    ExpectRect(scene.root().screenRect(), Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
  }
}

TEST(Canvas, ACornerElementStaysInItsCornerAtEveryScreenSize) {
  // 200 x 100 units in the top-right corner, 20 units in from both edges.
  const ScaleCase cases[] = {{1080, 1920, 1.0f, {}}, {540, 960, 0.5f, {}}, {1080, 2340, 1.0f, {}}};
  for (const ScaleCase& c : cases) {
    test::UiScene scene(c.width, c.height);
    RectTransform& rt = RectTransform::Create("corner", scene.root());
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({-20, -20});
    rt.SetSizeDelta({200, 100});
    const float f = c.factor, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // The lower left corner lies 20 + 200 = 220 units from the right edge and 20 + 100 = 120 from
    // the top, scaled to pixels. On 540 x 960 with factor 0.5 that gives x 540 - 110 = 430, y 960
    // - 60 = 900, and a size of 100 x 50.
    ExpectRect(rt.screenRect(), Rect(w - 220 * f, h - 120 * f, 200 * f, 100 * f));
  }
}

TEST(Canvas, FollowsAScreenResizeAtOnce) {
  test::UiScene scene;
  RectTransform& rt = scene.Box("box", scene.root(), {0, 0}, {100, 100});
  ExpectRect(rt.screenRect(), Rect(490, 910, 100, 100));
  Screen::SetSize(540, 960);
  // No frame runs after the resize, so the new layout must show on the next read. The scale is now
  // 0.5, the box is 50 pixels wide and its centre is at (270, 480), which puts its corner at (245,
  // 455).
  ExpectRect(rt.screenRect(), Rect(245, 455, 50, 50));
}

TEST(Canvas, ABadReferenceResolutionLogsAndIsIgnored) {
  test::UiScene scene;
  // One bad component is enough to refuse the pair: zero, negative, NaN and infinity are each
  // paired with a usable value.
  const Vector2 bad[] = {{0, 1920}, {1080, -1}, {std::nanf(""), 1920}, {INFINITY, 1920}};
  for (const Vector2& r : bad) {
    LogCapture log;
    scene.canvas->SetReferenceResolution(r);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(scene.canvas->referenceResolution(), Vector2(1080, 1920));
  }
  scene.canvas->SetReferenceResolution({540, 960});
  // The screen is still 1080 wide, so halving the reference width to 540 doubles the scale.
  EXPECT_FLOAT_EQ(scene.canvas->scaleFactor(), 2.0f);
}

TEST(Canvas, DrawOrderIsSortOrderThenHierarchyOrder) {
  test::UiScene scene;
  // The first canvas (sort order 0) holds a > a1, b; a second canvas created
  // earlier in the scene but sorted above it holds c.
  Canvas& top = Canvas::Create("Top");
  top.SetSortOrder(5);
  Canvas& middle = Canvas::Create("Middle");  // sort order 0, after the fixture's canvas in the scene
  auto& a = scene.Box("a", scene.root(), {}, {10, 10}).gameObject().AddComponent<UiImage>();
  auto& a1 = scene.Box("a1", *a.rectTransform(), {}, {10, 10}).gameObject().AddComponent<UiImage>();
  auto& b = scene.Box("b", scene.root(), {}, {10, 10}).gameObject().AddComponent<Text>();
  auto& c = scene.Box("c", *top.rectTransform(), {}, {10, 10}).gameObject().AddComponent<UiImage>();
  auto& m = scene.Box("m", *middle.rectTransform(), {}, {10, 10}).gameObject().AddComponent<UiImage>();
  auto names = [] {
    std::vector<std::string> out;
    for (Graphic* g : Canvas::GraphicsInDrawOrder()) out.push_back(g->gameObject().name());
    return out;
  };
  // A parent comes before its child and the child before the parent's next sibling: a, a1, b.
  // Canvases with equal sort order follow their order in the scene, so m comes next, and c is last
  // because of sort order 5 although its canvas was created before Middle.
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "a1", "b", "m", "c"}));

  b.transform().SetSiblingIndex(0);
  // Moving b to the front of its siblings leaves a1 directly behind its parent a.
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "a1", "m", "c"}));

  a1.SetEnabled(false);             // a disabled graphic is not drawn
  m.gameObject().SetActive(false);  // nor an inactive one
  top.SetEnabled(false);            // nor anything of a disabled canvas
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
  (void)c;
}

TEST(Canvas, ACanvasUnderAnotherCanvasIsPartOfIt) {
  test::UiScene scene;
  RectTransform& panel = scene.Box("panel", scene.root(), {100, 0}, {400, 400});
  Canvas& inner = panel.gameObject().AddComponent<Canvas>();
  inner.SetSortOrder(-10);  // ignored: it is not a root
  EXPECT_FALSE(inner.isRootCanvas());
  EXPECT_EQ(panel.canvas(), scene.canvas);
  // The panel's centre is 100 to the right of the screen centre, at (640, 960), and half of 400
  // taken off each way gives (440, 760). The inner canvas does not change its layout.
  ExpectRect(panel.screenRect(), Rect(440, 760, 400, 400));
}

TEST(Canvas, ARootCanvasInsideAnotherCanvasesObjectsIsDrawnOnceByItsOwnOrder) {
  test::UiScene scene;
  // canvas > group (a plain object, no rectangle) > overlay canvas > o
  GameObject& group = GameObject::Create("group");
  // The group has no RectTransform, which cuts the chain of rectangles; the overlay below it
  // therefore stays a root canvas, unlike the inner canvas in the test above.
  group.transform().SetParent(&scene.root().transform(), false);
  Canvas& overlay = Canvas::Create("Overlay");
  overlay.transform().SetParent(&group.transform(), false);
  overlay.SetSortOrder(-1);
  scene.Box("o", *overlay.rectTransform(), {}, {10, 10}).gameObject().AddComponent<UiImage>();
  scene.Box("a", scene.root(), {}, {10, 10}).gameObject().AddComponent<UiImage>();
  EXPECT_TRUE(overlay.isRootCanvas());
  std::vector<std::string> names;
  for (Graphic* g : Canvas::GraphicsInDrawOrder()) names.push_back(g->gameObject().name());
  // Sort order -1 puts o before a, even though the overlay hangs inside the canvas that holds a.
  // Listing o a second time while walking that outer canvas would fail here.
  EXPECT_EQ(names, (std::vector<std::string>{"o", "a"}));
  ExpectRect(overlay.rectTransform()->screenRect(), Rect(0, 0, 1080, 1920));
}

// Hit tests keep the graphics in draw order between frames; every kind of
// change to the hierarchy must show in the very next hit.
TEST(Canvas, TheTopmostHitFollowsEveryChangeOfTheHierarchy) {
  test::UiScene scene;
  const Vector2 centre{540, 960};
  auto& below = scene.Box("below", scene.root(), {}, {200, 200}).gameObject().AddComponent<UiImage>();
  auto& above = scene.Box("above", scene.root(), {}, {200, 200}).gameObject().AddComponent<UiImage>();
  // Asks for the hit at the screen centre, which every box here covers. No frame runs between a
  // change and the next call, so a cached order must be refreshed by the query itself.
  auto top = [&] {
    Graphic* hit = UiEventSystem::RaycastTopmost(centre);
    return hit ? hit->gameObject().name() : std::string("none");
  };
  EXPECT_EQ(top(), "above");
  above.gameObject().SetActive(false);
  EXPECT_EQ(top(), "below");
  above.gameObject().SetActive(true);
  EXPECT_EQ(top(), "above");
  above.SetEnabled(false);
  EXPECT_EQ(top(), "below");
  above.SetEnabled(true);
  // The first sibling is drawn first and so lies underneath, which leaves "below" on top.
  above.transform().SetAsFirstSibling();
  EXPECT_EQ(top(), "below");

  Canvas& overlay = Canvas::Create("Overlay");
  overlay.SetSortOrder(1);
  scene.Box("overlay", *overlay.rectTransform(), {}, {200, 200}).gameObject().AddComponent<UiImage>();
  EXPECT_EQ(top(), "overlay");
  // The overlay drops under the fixture's canvas, whose sort order is 0.
  overlay.SetSortOrder(-1);
  EXPECT_EQ(top(), "below");

  DestroyImmediate(below.gameObject());  // no stale graphic is hit afterwards
  EXPECT_EQ(top(), "above");
  GameObject& holder = scene.Box("holder", scene.root(), {}, {200, 200}).gameObject();
  EXPECT_EQ(top(), "above");  // a rectangle alone is no graphic
  holder.AddComponent<Text>();
  // The holder was already the last sibling, so it comes out on top as soon as it has a graphic,
  // even with no text set.
  EXPECT_EQ(top(), "holder");
  holder.transform().SetParent(&overlay.transform(), false);  // now under the bottom canvas
  EXPECT_EQ(top(), "above");
}

}  // namespace
