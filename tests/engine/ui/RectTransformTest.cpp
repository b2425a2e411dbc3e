/*
 * Checks the layout arithmetic from anchors, pivot, position and size to a local rectangle and
 * from there to screen pixels, and the way back for hit tests. Size is the anchor span times the
 * parent's size plus sizeDelta; the pivot lies at the matching point of the anchor span plus the
 * anchored position. Tests read results right after a setter without running a frame, so a change
 * to a transform, parent or canvas must show at once. The 540 x 960 screens halve the canvas
 * scale, which separates canvas units from pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;
using test::ExpectRect;

namespace {

// The inputs of one layout and both results. "local" has its origin at the pivot, so its x and y
// show how far the left and bottom edges lie from it.
struct LayoutCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect local;   // relative to the pivot, canvas units
  Rect screen;  // pixels on a 1080 x 1920 screen
};

// Worked out by hand: the canvas covers 1080 x 1920 units with its centre at
// the middle of the screen, one unit per pixel.
const LayoutCase kCases[] = {
    {"defaults: centred 100 x 100",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {-50, -50, 100, 100},
     {490, 910, 100, 100}},
    {"bottom-left corner, pivot at the corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {200, 100},
     {0, 0, 200, 100},
     {10, 20, 200, 100}},
    {"stretched with a margin",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-100, -200},
     {-490, -860, 980, 1720},
     {50, 100, 980, 1720}},
    {"bottom-right, pivot at its own bottom-right",
     {1, 0},
     {1, 0},
     {1, 0},
     {-30, 40},
     {300, 150},
     {-300, 0, 300, 150},
     {750, 40, 300, 150}},
    {"top bar stretched across, hanging from the top",
     {0, 1},
     {1, 1},
     {.5f, 1},
     {0, -10},
     {0, 200},
     {-540, -200, 1080, 200},
     {0, 1710, 1080, 200}},
    {"half-width band, pivot top-left",
     {.25f, .5f},
     {.75f, .5f},
     {0, 1},
     {5, 5},
     {0, 80},
     {0, -80, 540, 80},
     {275, 885, 540, 80}},
};

TEST(RectTransform, AnchorsPivotPositionAndSizeAsWorkedOutByHand) {
  test::UiScene scene;
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The boxes of earlier cases stay in the scene as siblings; that does no harm, since a layout
    // depends on the parent and not on siblings.
    RectTransform& rt = RectTransform::Create(c.what, scene.root());
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectRect(rt.rect(), c.local);
    ExpectRect(rt.screenRect(), c.screen);
  }
}

TEST(RectTransform, OnAHalfSizeScreenEveryPixelValueHalves) {
  test::UiScene scene(540, 960);
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.what);
    RectTransform& rt = RectTransform::Create(c.what, scene.root());
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectRect(rt.rect(), c.local);  // canvas units do not change
    ExpectRect(rt.screenRect(), Rect(c.screen.x / 2, c.screen.y / 2, c.screen.width / 2, c.screen.height / 2));
  }
}

TEST(RectTransform, ScaleActsAboutThePivotAndChildrenInheritIt) {
  test::UiScene scene;
  RectTransform& parent = scene.Box("parent", scene.root(), {0, 0}, {400, 200});
  parent.transform().SetLocalScale({2, 2, 1});
  // 400 x 200 doubled about the centre (540,960) is 800 x 400, so the left edge is 540 - 400 = 140
  // and the bottom 960 - 200 = 760.
  ExpectRect(parent.screenRect(), Rect(140, 760, 800, 400));
  // A child in the parent's top-right corner: 100 x 50 units, so 200 x 100 pixels.
  RectTransform& child = RectTransform::Create("child", parent);
  child.SetAnchors({1, 1}, {1, 1});
  child.SetPivot({1, 1});
  child.SetSizeDelta({100, 50});
  // The parent's top-right corner is at (940,1160); the child's 200 x 100 pixels extend left and
  // down from there.
  ExpectRect(child.screenRect(), Rect(740, 1060, 200, 100));

  // With the pivot in the bottom-left corner, scaling leaves that corner in place.
  parent.SetPivot({0, 0});
  parent.transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(parent.screenRect(), Rect(540, 960, 200, 100));
  EXPECT_NEAR(parent.pivotScreenPosition().x, 540, 1e-3f);
  EXPECT_NEAR(parent.pivotScreenPosition().y, 960, 1e-3f);
}

TEST(RectTransform, WorldCornersGoBottomLeftTopLeftTopRightBottomRight) {
  test::UiScene scene;
  RectTransform& rt = scene.Box("box", scene.root(), {100, 50}, {200, 100});
  const auto corners = rt.GetWorldCorners();
  // The box is centred at (640,1010). The corners run clockwise from the bottom left, and callers
  // that index the array depend on that order.
  const Vector3 expected[] = {{540, 960, 0}, {540, 1060, 0}, {740, 1060, 0}, {740, 960, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << i;
    EXPECT_EQ(corners[i].z, 0.0f);
  }
}

// Leaving out the right and top edges means that two boxes side by side do not both claim a point
// on their shared edge.
TEST(RectTransform, ContainsScreenPointIncludesTheLowerLeftEdgesOnly) {
  test::UiScene scene;
  RectTransform& rt = scene.Box("box", scene.root(), {0, 0}, {100, 100});  // pixels 490..590, 910..1010
  const struct {
    Vector2 p;
    bool inside;
  } cases[] = {{{540, 960}, true},   {{490, 910}, true},     {{589.9f, 1009.9f}, true}, {{590, 960}, false},
               {{540, 1010}, false}, {{489.9f, 960}, false}, {{540, 909.9f}, false}};
  for (const auto& c : cases) EXPECT_EQ(rt.ContainsScreenPoint(c.p), c.inside) << test::Fmt(c.p);
}

TEST(RectTransform, ARotatedRectangleIsHitWhereItIsDrawn) {
  test::UiScene scene;
  RectTransform& rt = scene.Box("bar", scene.root(), {0, 0}, {200, 100});
  rt.transform().SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 200 high on screen
  // Each of the two points tells the shapes apart: (540,1040) is above the unrotated bar, which
  // ends at y = 1010, and (620,960) is inside it but outside the rotated one, which ends at x =
  // 590.
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 1040}));
  EXPECT_FALSE(rt.ContainsScreenPoint({620, 960}));
  ExpectRect(rt.screenRect(), Rect(490, 860, 100, 200));
}

TEST(RectTransform, AScaleOfZeroHidesTheRectangleFromHits) {
  test::UiScene scene;
  RectTransform& rt = scene.Box("box", scene.root(), {0, 0}, {100, 100});
  rt.transform().SetLocalScale({0, 1, 1});
  // A value that no conversion would give by chance. It must survive, as a zero scale cannot be
  // inverted and a failed call leaves the output alone.
  Vector2 local(7, 7);
  EXPECT_FALSE(rt.ScreenPointToLocalPoint({540, 960}, local));
  EXPECT_EQ(local, Vector2(7, 7));
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 960}));
}

TEST(RectTransform, SetSizeWithCurrentAnchorsGivesTheAskedSizeForAnyAnchors) {
  test::UiScene scene;
  RectTransform& stretched = RectTransform::Create("stretched", scene.root());
  stretched.SetAnchors({0, 0}, {1, 1});
  stretched.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  stretched.SetSizeWithCurrentAnchors(RectAxis::Vertical, 50);
  // sizeDelta is what must be added to the anchor span, so a stretched rectangle needs a negative
  // one: 300 - 1080 = -780. With both anchors at one point the span is zero and the two sizes are
  // equal.
  EXPECT_FLOAT_EQ(stretched.sizeDelta().x, 300 - 1080);
  EXPECT_FLOAT_EQ(stretched.sizeDelta().y, 50 - 1920);
  EXPECT_FLOAT_EQ(stretched.rect().width, 300);
  EXPECT_FLOAT_EQ(stretched.rect().height, 50);

  RectTransform& point = RectTransform::Create("point", scene.root());
  point.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 120);
  EXPECT_FLOAT_EQ(point.sizeDelta().x, 120);
  EXPECT_FLOAT_EQ(point.rect().width, 120);
}

TEST(RectTransform, MovePivotToScreenPointLandsThePivotThereUnderAScaledParent) {
  test::UiScene scene(540, 960);
  RectTransform& parent = scene.Box("parent", scene.root(), {-100, 200}, {600, 600});
  parent.transform().SetLocalScale({1.5f, 1.5f, 1});
  RectTransform& child = scene.Box("child", parent, {0, 0}, {80, 80});
  child.SetAnchors({0, 1}, {0, 1});
  // One child unit is 0.5 x 1.5 = 0.75 pixels. The parent's top-left corner, the child's anchor,
  // is at (-5,805), so the target is (128,-349) pixels away, about (170.7,-465.3) units. Leaving
  // out either scale or the anchor would miss the point.
  ASSERT_TRUE(child.MovePivotToScreenPoint({123, 456}));
  EXPECT_NEAR(child.pivotScreenPosition().x, 123, 1e-3f);
  EXPECT_NEAR(child.pivotScreenPosition().y, 456, 1e-3f);
}

// Without a canvas no scale applies: 100 units stay 100 pixels on the small screen, and the left
// edge is 540 - 100 = 440.
TEST(RectTransform, ARectangleOutsideAnyCanvasIsLaidOutOnTheScreenInPixels) {
  test::UiScene scene(540, 960);
  RectTransform& free = RectTransform::Create("free");
  free.SetAnchors({1, 0}, {1, 0});
  free.SetPivot({1, 0});
  free.SetSizeDelta({100, 40});
  EXPECT_EQ(free.canvas(), nullptr);
  ExpectRect(free.screenRect(), Rect(440, 0, 100, 40));
}

// One bad component rejects the whole vector: {nan, 0} leaves y at 20, and {0, INFINITY} leaves
// the width at 30.
TEST(RectTransform, NonFiniteValuesLogOneLineAndAreIgnored) {
  test::UiScene scene;
  RectTransform& rt = scene.Box("box", scene.root(), {10, 20}, {30, 40});
  const float nan = std::nanf("");
  LogCapture log;
  rt.SetAnchoredPosition({nan, 0});
  rt.SetSizeDelta({0, INFINITY});
  rt.SetPivot({nan, nan});
  rt.SetAnchorMin({-INFINITY, 0});
  rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, nan);
  EXPECT_EQ(log.Lines().size(), 5u);
  EXPECT_EQ(log.Lines()[0], "RectTransform: ignored a non-finite anchoredPosition on box");
  EXPECT_EQ(rt.anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(rt.sizeDelta(), Vector2(30, 40));
  EXPECT_EQ(rt.pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(rt.anchorMin(), Vector2(0.5f, 0.5f));
}

TEST(RectTransform, ALayoutFollowsANewParentAndANewCanvas) {
  test::UiScene scene;
  RectTransform& left = scene.Box("left", scene.root(), {-300, 0}, {200, 200});
  RectTransform& right = scene.Box("right", scene.root(), {300, 0}, {200, 200});
  RectTransform& child = scene.Box("child", left, {}, {50, 50});
  ExpectRect(child.screenRect(), Rect(215, 935, 50, 50));
  // Passing false keeps the anchored values as they are, so the child moves with its new parent:
  // from a centre of x = 240 to 840.
  child.transform().SetParent(&right.transform(), false);
  ExpectRect(child.screenRect(), Rect(815, 935, 50, 50));
  EXPECT_EQ(child.parentRect(), &right);
  // Taken out of the canvas, then made a canvas of its own.
  child.transform().SetParent(nullptr, false);
  EXPECT_EQ(child.parentRect(), nullptr);
  ExpectRect(child.screenRect(), Rect(515, 935, 50, 50));  // on the screen in pixels
  // As a canvas the object takes the whole screen, whatever its own 50 x 50 size says.
  child.gameObject().AddComponent<Canvas>();
  ExpectRect(child.screenRect(), Rect(0, 0, 1080, 1920));
}

}  // namespace
