/*
 * Drives a Button with simulated touches and checks when it clicks, when it counts as pressed and
 * which tint its image gets. The fixture puts one button over an image and counts clicks with a
 * listener of its own. Tests either call Tap or send Down, Move and Up themselves and then run
 * engine.Frame(), and read the counter and tints afterwards. Further tests build on the same scene
 * with a covering button, a child label and listeners that change the list or reach a destroyed
 * object.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/ExpectedLines.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// A 300 x 120 button in the middle of the screen with an image and a counter.
struct ButtonScene : ::testing::Test, test::UiScene {
  // Members initialise in declaration order, and image and button are both added to the object of
  // rect, so rect must stay first.
  RectTransform& rect = Box("Play", root(), {0, 0}, {300, 120});
  UiImage& image = rect.gameObject().AddComponent<UiImage>();
  Button& button = rect.gameObject().AddComponent<Button>();
  int clicks = 0;
  const Vector2 on{540, 960};
  // The button covers x 390 to 690 and y 900 to 1020, so y 1500 is well outside it.
  const Vector2 off{540, 1500};

  ButtonScene() {
    image.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    button.onClick.AddListener([this] { ++clicks; });
  }
};

TEST_F(ButtonScene, DownAndUpOnItIsOneClick) {
  Tap(on);
  EXPECT_EQ(clicks, 1);
  Tap(on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, ItClicksOnTheUpNotTheDown) {
  Down(0, on);
  engine.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button.isPressed());
  // The finger slides 20 across and 10 up but stays inside the button, so the up still completes
  // the click.
  Move(0, {560, 970});
  Up(0, {560, 970});
  engine.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.isPressed());
}

TEST_F(ButtonScene, DownAndUpMustBothBeOnIt) {
  const struct {
    // The three cases are pressed on it and released off it, pressed off it and released on it,
    // and both off it.
    Vector2 down, up;
  } cases[] = {{{540, 960}, {540, 1500}}, {{540, 1500}, {540, 960}}, {{540, 1500}, {540, 1500}}};
  for (const auto& c : cases) {
    Down(0, c.down);
    Up(0, c.up);
    engine.Frame();
  }
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonScene, ANonInteractableButtonDoesNotClickAndShowsTheDisabledTint) {
  button.SetInteractable(false);
  Down(0, on);
  engine.Frame();
  EXPECT_FALSE(button.isPressed()) << "a held non-interactable button is not pressed";
  Up(0, on);
  engine.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(image.tint(), button.colors().disabledColor);
  EXPECT_EQ(image.color(), Color(1.0f, 0.5f, 0.0f, 1.0f)) << "the image keeps its own colour";
  button.SetInteractable(true);
  EXPECT_EQ(image.tint(), button.colors().normalColor);
  Tap(on);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, ADisabledOrInactiveButtonDoesNotClick) {
  button.SetEnabled(false);
  Tap(on);
  button.SetEnabled(true);
  rect.gameObject().SetActive(false);
  Tap(on);
  EXPECT_EQ(clicks, 0);
  rect.gameObject().SetActive(true);
  Tap(on);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, ItIsTintedPressedWhileHeld) {
  ColorBlock colors;
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  button.SetColors(colors);
  EXPECT_EQ(image.drawColor(), Color(1.0f, 0.5f, 0.0f, 1.0f));
  Down(0, on);
  engine.Frame();
  EXPECT_EQ(image.tint(), colors.pressedColor);
  // The drawn colour is the image's own colour times the tint, channel by channel: 1.0 x 0.5 =
  // 0.5, 0.5 x 0.5 = 0.25, 0 x 0.5 = 0.
  EXPECT_EQ(image.drawColor(), Color(0.5f, 0.25f, 0.0f, 1.0f));
  Up(0, off);
  engine.Frame();
  EXPECT_EQ(image.tint(), colors.normalColor);
}

TEST_F(ButtonScene, MadeNonInteractableWhileHeldItLetsGoAndDoesNotClick) {
  Down(0, on);
  engine.Frame();
  button.SetInteractable(false);
  // The press is dropped inside SetInteractable, before another frame runs, so the later up has no
  // press to complete.
  EXPECT_FALSE(button.isPressed());
  Up(0, on);
  engine.Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonScene, ListenersRunInOrderAndMayRemoveThemselves) {
  Lines calls;
  // Declared before the listener because the lambda captures it by reference and reads the id at
  // click time, after the assignment.
  UiEvent<>::ListenerId once = 0;
  once = button.onClick.AddListener([&] {
    calls.push_back("once");
    button.onClick.RemoveListener(once);
  });
  button.onClick.AddListener([&] { calls.push_back("always"); });
  Tap(on);
  Tap(on);
  // Removing a listener during the call must not skip the one after it: the first click still
  // reaches "always".
  EXPECT_EQ(calls, (Lines{"once", "always", "always"}));
  EXPECT_EQ(clicks, 2);
  // This drops the fixture's counter too, which is why clicks stays at 2 after another tap.
  button.onClick.RemoveAllListeners();
  Tap(on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonScene, TheTopmostOfTwoOverlappingButtonsClicks) {
  RectTransform& coverRect = Box("Cover", root(), {0, 0}, {100, 100});
  coverRect.gameObject().AddComponent<UiImage>();
  int coverClicks = 0;
  coverRect.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++coverClicks; });
  Tap(on);
  // The cover spans x 490 to 590 and the play button reaches 690, so x 660 hits the play button
  // alone.
  Tap({660, 960});  // beside the cover, still on the play button
  EXPECT_EQ(coverClicks, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, AClickOnItsLabelClicksTheButton) {
  // The label is a child of the button's rectangle and lies over its centre, so the tap lands on
  // the text and has to reach the button above it in the hierarchy.
  Text& label = Box("Label", rect, {0, 0}, {280, 100}).gameObject().AddComponent<Text>();
  label.SetText("PLAY");
  Tap(on);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScene, ATargetGraphicElsewhereIsTinted) {
  UiImage& icon = Box("Icon", rect, {0, 0}, {50, 50}).gameObject().AddComponent<UiImage>();
  button.SetTargetGraphic(&icon);
  EXPECT_EQ(image.tint(), Color::White()) << "the old target is let go";
  button.SetInteractable(false);
  EXPECT_EQ(icon.tint(), button.colors().disabledColor);
  EXPECT_EQ(image.tint(), Color::White());
}

// A click listener that reaches through a stale handle: one line naming the
// button, the click abandoned, the next click goes through.
TEST_F(ButtonScene, AClickReachingThroughAStaleHandleIsAbandonedWithOneLine) {
  LogCapture log;
  GameObject& gone = GameObject::Create("Gone");
  // The Ref is taken while the object is alive; destroying the object next is what makes it stale.
  const Ref<Transform> stale = &gone.transform();
  DestroyImmediate(gone);
  const std::string line =
      "Stale handle: Button on \"Play\" in OnPointerClick reached through a stale Ref<Transform>; the callback was "
      "abandoned";
  const test::ExpectedLines expected({line});
  bool reach = true;
  button.onClick.AddListener([&] {
    if (reach) stale->SetPosition(Vector3(1.0f));
  });
  Tap(on);
  EXPECT_EQ(log.Lines(), Lines{line});
  EXPECT_EQ(clicks, 1);  // the listener before it ran
  reach = false;
  Tap(on);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(button.isPressed());
}

}  // namespace
