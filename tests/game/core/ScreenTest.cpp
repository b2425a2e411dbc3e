/*
 * Checks the whole-number screen ratio and the conversion from screen pixels to canvas units. The
 * screen size and the manager reference are static, so the fixture's destructor resets both for
 * the next test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "game/base/M_Screen.h"
#include "game/util/VectorExtensions.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
using namespace game;

namespace {

struct ScreenHolder : ::testing::Test {
  test_support::HeadlessGame game;
  M_Screen* screen = nullptr;

  void Make(int w, int h) {
    Screen::SetSize(w, h);
    Canvas& canvas = Canvas::Create("Canvas");
    screen = &GameObject::Create("M_Screen").AddComponent<M_Screen>();
    screen->canvasRect = canvas.rectTransform();
  }
  ~ScreenHolder() override {
    M_Screen::II = nullptr;
    Screen::ResetToDefault();
  }
};

TEST_F(ScreenHolder, RatioDropsTheRemainder) {
  struct Case {
    int w, h;
    float ratio;
  };
  // The ratio is height over width, cut to a whole number: 2340 / 1080 is 2.17 and gives 2, while
  // 1080 / 1920 is 0.56 and gives 0.
  for (const Case c : {Case{1080, 1920, 1.0f}, Case{1080, 2340, 2.0f}, Case{1920, 1080, 0.0f}, Case{500, 1000, 2.0f}}) {
    Screen::SetSize(c.w, c.h);
    EXPECT_EQ(M_Screen().GetScreenRatio(), c.ratio) << c.w << "x" << c.h;
  }
}

TEST_F(ScreenHolder, CanvasSizeAndCanvasPositions) {
  // One pixel is 1080 / 540 = 2 units, so 960 pixels of height become 1920 and the point (270,
  // 240) becomes (540, 480).
  Make(540, 960);  // the canvas matches the width: 1080 units across
  EXPECT_EQ(screen->GetCanvasSize(), Vector2(1080, 1920));
  EXPECT_EQ(Vector2Extensions::CanvasPosition({540, 960}), Vector2(1080, 1920)) << "the top-right corner";
  EXPECT_EQ(Vector2Extensions::CanvasPosition({270, 240}), Vector2(540, 480));
  EXPECT_EQ(Vector2Extensions::CanvasPosition({0, 0}), Vector2(0, 0));
}

}  // namespace
