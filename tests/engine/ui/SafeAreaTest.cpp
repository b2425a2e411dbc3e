// The screen's safe area, in pixels and in canvas units, and content fitted
// into it by a SafeAreaFitter through resizes and inset changes.
#include <gtest/gtest.h>

#include "engine/ui/SafeAreaFitter.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::Rect;
using engine::SafeAreaInsets;
using engine::Screen;
using test::ExpectRect;

struct SafeArea : ::testing::Test, test::UiScene {
  SafeArea() : UiScene(540, 960) {}
};

TEST_F(SafeArea, TheInsetsGiveARectInPixelsAndInCanvasUnits) {
  ExpectRect(Screen::safeArea(), Rect(0, 0, 540, 960));
  ASSERT_TRUE(Screen::SetSafeAreaInsets({44, 34, 10, 20}));
  ExpectRect(Screen::safeArea(), Rect(10, 34, 510, 882));
  ExpectRect(canvas->safeAreaRect(), Rect(20, 68, 1020, 1764));  // two canvas units a pixel on this screen
  EXPECT_FALSE(Screen::SetSafeAreaInsets({-1, 0, 0, 0}));
  EXPECT_EQ(Screen::safeAreaInsets(), (SafeAreaInsets{44, 34, 10, 20})) << "refused, the old insets kept";
  EXPECT_TRUE(game.Logged("Screen: ignored safe-area insets -1,0,0,0 (top, bottom, left, right): an inset is negative"));
  EXPECT_FALSE(Screen::InsetsFit({500, 460, 0, 0}, 540, 960));
  EXPECT_TRUE(Screen::InsetsFit({500, 459, 0, 539}, 540, 960));
  // Insets too big for the screen are cut back (the right one first) to leave a pixel.
  Screen::SetSafeAreaInsets({0, 0, 300, 300});
  ExpectRect(Screen::safeArea(), Rect(300, 0, 1, 960));
}

TEST_F(SafeArea, AFitterKeepsItsRectangleOnTheSafeAreaThroughResizes) {
  engine::RectTransform& panel = Box("Panel", root(), {0, 0}, {0, 0});
  panel.SetAnchors({0, 0}, {1, 1});
  engine::SafeAreaFitter& fitter = panel.gameObject().AddComponent<engine::SafeAreaFitter>();
  EXPECT_TRUE(panel.fitsSafeArea());
  ExpectRect(panel.screenRect(), Rect(0, 0, 540, 960));
  Screen::SetSafeAreaInsets({44, 34, 10, 20});
  ExpectRect(panel.screenRect(), Rect(10, 34, 510, 882));
  // A child anchored to the panel's top stays below the notch.
  engine::RectTransform& title = Box("Title", panel, {0, -50}, {200, 100});
  title.SetAnchors({0.5f, 1}, {0.5f, 1});
  EXPECT_NEAR(title.screenRect().max().y, 960 - 44, 1e-3f);
  Screen::SetSize(1080, 1920);  // the window grew: the insets stay in pixels
  ExpectRect(panel.screenRect(), Rect(10, 34, 1050, 1842));
  EXPECT_NEAR(panel.anchorMin().x, 10.0f / 1080.0f, 1e-6f);
  fitter.SetEnabled(false);
  EXPECT_FALSE(panel.fitsSafeArea());
  ExpectRect(panel.screenRect(), Rect(0, 0, 1080, 1920));  // its own anchors again
}

}  // namespace
