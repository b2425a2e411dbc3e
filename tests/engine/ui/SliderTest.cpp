/*
 * Drives a Slider through direct value calls and through simulated touches, then checks its value,
 * its change notifications and the anchors of its fill and handle. SliderScene builds the bar and
 * records each notified value in a list, so a test can tell a silent change from an announced one.
 * Touches are only dispatched in the next frame, so the pointer tests run a frame before reading
 * the value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// An 800 x 40 bar whose left edge is at x = 140 on a 1080-wide screen, with a
// fill and a handle.
struct SliderScene : test::UiScene {
  // Declaration order matters: slider, fill and handle are all built from rect, which itself needs
  // the canvas made by the base scene.
  RectTransform& rect;
  Slider& slider;
  RectTransform& fill;
  RectTransform& handle;
  std::vector<float> changes;

  explicit SliderScene(int w = 1080, int h = 1920)
      : test::UiScene(w, h),
        rect(Box("LevelBar", root(), {0, 0}, {800, 40})),
        slider(rect.gameObject().AddComponent<Slider>()),
        fill(RectTransform::Create("Fill", rect)),
        handle(RectTransform::Create("Handle", rect)) {
    // The image makes the bar a raycast target, so touches can land on it.
    rect.gameObject().AddComponent<UiImage>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  // Screen x of a fraction of the bar.
  float X(float fraction) const {
    // Bar offsets are in canvas units and the scale factor turns them into pixels: X(0.25) is 540
    // - 200 = 340 at factor 1, and X(0) is 270 - 200 = 70 at factor 0.5.
    const float f = canvas->scaleFactor();
    return static_cast<float>(Screen::width()) * 0.5f + (-400.0f + 800.0f * fraction) * f;
  }
  float Y() const { return static_cast<float>(Screen::height()) * 0.5f; }
};

struct SliderTest : ::testing::Test, SliderScene {};

TEST_F(SliderTest, TheValueIsClampedToZeroToOne) {
  const struct { float in, out; } cases[] = {{-1, 0}, {0.25f, 0.25f}, {1, 1}, {2, 1}, {0, 0}};
  for (const auto& c : cases) {
    slider.SetValue(c.in);
    EXPECT_EQ(slider.value(), c.out) << c.in;
  }
}

TEST_F(SliderTest, ANonFiniteValueLogsAndIsIgnored) {
  slider.SetValue(0.6f);
  // Drops the entry for 0.6, so the final check sees only what the refused calls add.
  changes.clear();
  LogCapture log;
  slider.SetValue(std::nanf(""));
  slider.SetValueWithoutNotify(INFINITY);
  EXPECT_EQ(slider.value(), 0.6f);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, OnValueChangedFiresOnlyForRealChanges) {
  slider.SetValue(0.5f);
  slider.SetValue(0.5f);
  slider.SetValue(3.0f);
  slider.SetValue(7.0f);  // clamps to the 1 it already has
  slider.SetValueWithoutNotify(0.2f);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(slider.value(), 0.2f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider.SetValue(0.3f);
  EXPECT_EQ(fill.anchorMin(), Vector2(0, 0));
  EXPECT_EQ(fill.anchorMax(), Vector2(0.3f, 1));
  EXPECT_EQ(handle.anchorMin(), Vector2(0.3f, 0));
  EXPECT_EQ(handle.anchorMax(), Vector2(0.3f, 1));
  // Without a size delta the fill is exactly its anchor span: 0.3 of 800 is 240.
  fill.SetSizeDelta({0, 0});
  EXPECT_NEAR(fill.screenRect().width, 240, 1e-3f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointersX) {
  Down(0, {X(0.25f), Y()});
  engine.Frame();
  EXPECT_NEAR(slider.value(), 0.25f, 1e-5f);
  const struct {
    float x, value;
  } drags[] = {{X(0.75f), 0.75f}, {X(0.5f), 0.5f}, {X(1.5f), 1.0f}, {X(-0.5f), 0.0f}, {X(0.1f), 0.1f}};
  for (const auto& d : drags) {
    Move(0, {d.x, Y() + 300});  // far off the bar vertically: the drag still belongs to it
    engine.Frame();
    EXPECT_NEAR(slider.value(), d.value, 1e-5f) << d.x;
  }
  // Neither the release at 0.9 nor the move after it counts; the value stays at the last drag's
  // 0.1.
  Up(0, {X(0.9f), Y()});
  Move(0, {X(0.2f), Y()});
  engine.Frame();
  EXPECT_NEAR(slider.value(), 0.1f, 1e-5f) << "after the up, moves do nothing";
  // One change for the press and one for each of the five drags, as each gives a new value.
  EXPECT_EQ(changes.size(), 6u);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
  slider.SetValue(0.4f);
  slider.SetInteractable(false);
  Down(0, {X(0.9f), Y()});
  Move(0, {X(0.1f), Y()});
  Up(0, {X(0.1f), Y()});
  engine.Frame();
  EXPECT_EQ(slider.value(), 0.4f);
}

// Builds its own scene because the fixture is fixed at the default screen size.
TEST(SliderOnASmallScreen, TheFractionIsTheSameAtHalfTheResolution) {
  SliderScene scene(540, 960);
  EXPECT_FLOAT_EQ(scene.X(0.0f), 70.0f);
  EXPECT_FLOAT_EQ(scene.X(1.0f), 470.0f);
  scene.Down(0, {170, 480});  // a quarter of the way along 400 pixels
  scene.engine.Frame();
  EXPECT_NEAR(scene.slider.value(), 0.25f, 1e-5f);
}

}  // namespace
