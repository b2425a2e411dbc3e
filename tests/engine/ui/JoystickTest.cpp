/*
 * Drives a joystick mostly through real pointer events and checks its direction, the handle's
 * place, the pressed state and the order of its hooks. A press runs the real-press hook, then
 * handles the touch as a first drag and only then counts as pressed; a real release resets
 * everything before its hook runs. Press and Release called from code do the same work without
 * hooks. Directions are offsets from the background's centre divided by its radius, so most tests
 * give touch points in radii through At.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/ExpectNear.h"

using namespace engine;
using test_support::ExpectNear;
using Lines = std::vector<std::string>;

namespace {

// The joystick covers the whole screen with a transparent touch area; its
// background is a 300 x 300 circle 500 units below the centre (so its centre
// is at (540, 460) on a 1080 x 1920 screen, radius 150), the handle its child.
struct JoystickScene : test::UiScene {
  // Initialised in the order declared here, and each one uses those before it: the joystick sits
  // on the area, the background in the area, the handle in the background. Reordering these fields
  // would read unset references.
  RectTransform& area;
  Joystick& joystick;
  RectTransform& background;
  RectTransform& handle;

  explicit JoystickScene(int w = 1080, int h = 1920)
      : test::UiScene(w, h),
        area(RectTransform::Create("Joystick", root())),
        joystick(area.gameObject().AddComponent<Joystick>()),
        background(Box("Background", area, {0, -500}, {300, 300})),
        handle(Box("Handle", background, {0, 0}, {100, 100})) {
    // Stretched over the whole canvas with no margin, so a touch anywhere reaches the joystick.
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    // Fully transparent, but still a graphic that can be hit; without it touches outside the
    // circle would find nothing.
    area.gameObject().AddComponent<UiImage>().SetColor(Color::Clear());
    background.gameObject().AddComponent<UiImage>();
    handle.gameObject().AddComponent<UiImage>();
    joystick.SetBackground(&background);
    joystick.SetHandle(&handle);
    // The default hooks record the pressed state at the moment they run, which lets the tests
    // check the order of steps as well as the calls.
    joystick.onRealPress = [this] { journal.Add("realPress pressed=" + std::to_string(joystick.isPressed())); };
    joystick.onRealRelease = [this] {
      journal.Add("realRelease pressed=" + std::to_string(joystick.isPressed()) +
                  " handle=" + test::Fmt(handle.anchoredPosition()));
    };
  }
  // A screen point `offset` background radii from the background's centre.
  Vector2 At(Vector2 offset) const {
    // The centre is read at each call, so the point follows a base that has moved. The scale
    // factor turns 150 canvas units into pixels.
    return background.pivotScreenPosition() + offset * 150.0f * canvas->scaleFactor();
  }
  void Settings(const JoystickSettings& s) { joystick.SetSettings(s); }
};

struct JoystickTest : ::testing::Test, JoystickScene {};

// The hook still sees the state at rest: not pressed, input zero, handle centred. After it the
// touch counts: 615 - 540 = 75 pixels of a radius of 150 gives 0.5.
TEST_F(JoystickTest, ARealPressRunsTheHookFirstThenDragsThenIsPressed) {
  EXPECT_EQ(background.pivotScreenPosition(), Vector2(540, 460));
  joystick.onRealPress = [this] {
    journal.Add("hook pressed=" + std::to_string(joystick.isPressed()) + " input=" + test::Fmt(joystick.Direction()) +
                " handle=" + test::Fmt(handle.anchoredPosition()));
  };
  Down(0, {615, 460});  // half a radius to the right
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"hook pressed=0 input=(0,0) handle=(0,0)"}));
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_EQ(joystick.pointerId(), 0);
  ExpectNear(joystick.Direction(), {0.5f, 0});
  ExpectNear(handle.anchoredPosition(), {75, 0});
}

// The offset (-540,-460) is about 709 pixels long, far more than the radius of 150, so the
// direction is shortened to length 1 and the handle stops at 150.
TEST_F(JoystickTest, APressWithoutPointerDataBuildsItsOwnAndCallsNoHook) {
  joystick.Press();
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_EQ(joystick.pointerId(), PointerEventData::kNoPointer);
  // Built data sits at the screen's origin: down and to the left of the base, beyond one radius.
  ExpectNear(joystick.Direction(), glm::normalize(Vector2(-540, -460)));
  EXPECT_NEAR(glm::length(handle.anchoredPosition()), 150, 1e-3f);

  joystick.Release();
  joystick.Press(*eventSystem);  // the same with a given event system
  EXPECT_TRUE(journal.lines.empty());
  ExpectNear(joystick.Direction(), glm::normalize(Vector2(-540, -460)));
}

TEST_F(JoystickTest, APressWithoutAnyEventSystemStillWorks) {
  DestroyImmediate(eventSystem->gameObject());
  joystick.Press();
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_EQ(joystick.pointerId(), PointerEventData::kNoPointer);
}

// By the time the hook runs, the joystick is no longer pressed and the handle is back at the
// centre, so a hook may read the state at rest.
TEST_F(JoystickTest, ARealReleaseCentresTheHandleThenRunsTheHook) {
  Down(0, At({0.3f, 0.4f}));
  Move(0, At({0.6f, -0.2f}));
  engine.Frame();
  ExpectNear(joystick.Direction(), {0.6f, -0.2f});
  Up(0, At({0.6f, -0.2f}));
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"realPress pressed=0", "realRelease pressed=0 handle=(0,0)"}));
  EXPECT_FALSE(joystick.isPressed());
  EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
}

// Release changes the joystick, not the dispatcher, which still holds pointer 0's press on this
// object. Its later events keep arriving, so the joystick itself must ignore the drag, yet it
// still reports the up.
TEST_F(JoystickTest, APlainReleaseDoesTheSameWithoutTheHook) {
  Down(0, At({0.3f, 0.4f}));
  engine.Frame();
  journal.lines.clear();
  joystick.Release();
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_FALSE(joystick.isPressed());
  EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
  EXPECT_EQ(handle.anchoredPosition(), Vector2(0, 0));
  // The finger is still down; its drags no longer move a released joystick.
  Move(0, At({0.8f, 0}));
  engine.Frame();
  EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
  // Its up is still a real release.
  Up(0, At({0.8f, 0}));
  engine.Frame();
  EXPECT_EQ(journal.lines, (Lines{"realRelease pressed=0 handle=(0,0)"}));
}

TEST_F(JoystickTest, OnlyThePointerThatPressedItMovesOrReleasesIt) {
  Down(0, At({0.5f, 0}));
  engine.Frame();
  PointerEventData other = eventSystem->BuildPointerData();
  other.pointerId = 4;
  other.position = At({-0.5f, 0});
  // The handlers are called directly because the test needs an event from pointer 4, which never
  // pressed here and so would not be sent to the joystick.
  joystick.OnDrag(other);
  ExpectNear(joystick.Direction(), {0.5f, 0});
  joystick.OnPointerUp(other);
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_EQ(journal.lines, (Lines{"realPress pressed=0"}));
  Move(0, At({0, 0.25f}));
  engine.Frame();
  ExpectNear(joystick.Direction(), {0, 0.25f});
}

// One touch and the direction it must give. The offset may be longer than 1, the direction may
// not.
struct BoundsCase {
  const char* what;
  JoystickSettings settings;
  Vector2 offset;  // in background radii from its centre
  Vector2 direction;
};

// Fields not named here keep the defaults of JoystickSettings.
JoystickSettings With(float deadZone, AxisOptions axes = AxisOptions::Both, bool snapX = false, bool snapY = false) {
  JoystickSettings s;
  s.deadZone = deadZone;
  s.axisOptions = axes;
  s.snapX = snapX;
  s.snapY = snapY;
  return s;
}

// The expected values fix the order of the steps. The unused axis is dropped before shortening, so
// {3, 4} gives {1, 0} and not {0.6, 0}. Shortening comes after snapping: {-0.4, 0.5} snaps to {-1,
// 0.5}, length 1.118, and becomes {-0.894, 0.447}. Past the dead zone the value is not rescaled:
// 0.25 stays 0.25. With both axes on, the angle decides a snap: 21.8 degrees from vertical gives x
// = 0, 38.7 degrees gives -1. With a single axis the sign is enough.
const BoundsCase kBounds[] = {
    {"inside the range", With(0), {0.3f, -0.4f}, {0.3f, -0.4f}},
    {"at the centre", With(0), {0, 0}, {0, 0}},
    {"inside the dead zone", With(0.2f), {0.1f, 0.1f}, {0, 0}},
    {"at the dead zone's edge", With(0.2f), {0.2f, 0}, {0, 0}},
    {"just past the dead zone", With(0.2f), {0.25f, 0}, {0.25f, 0}},
    {"beyond the range: shortened to length 1", With(0), {3, 4}, {0.6f, 0.8f}},
    {"far to the left", With(0), {-3, 0}, {-1, 0}},
    {"horizontal only", With(0, AxisOptions::Horizontal), {0.5f, 0.5f}, {0.5f, 0}},
    {"horizontal only, beyond the range", With(0, AxisOptions::Horizontal), {3, 4}, {1, 0}},
    {"vertical only", With(0, AxisOptions::Vertical), {0.5f, -0.7f}, {0, -0.7f}},
    {"horizontal only, dead zone on what is left", With(0.2f, AxisOptions::Horizontal), {0.1f, 0.9f}, {0, 0}},
    {"snapping both axes, mostly right", With(0, AxisOptions::Both, true, true), {0.3f, 0.1f}, {1, 0}},
    {"snapping both axes, diagonal", With(0, AxisOptions::Both, true, true), {0.5f, 0.5f}, {0.70710678f, 0.70710678f}},
    {"snapping x only, nearly straight up: x snaps to 0",
     With(0, AxisOptions::Both, true, false),
     {-0.2f, 0.5f},
     {0, 0.5f}},
    {"snapping x only, then shortened to length 1",
     With(0, AxisOptions::Both, true, false),
     {-0.4f, 0.5f},
     {-0.89442719f, 0.44721360f}},
    {"snapping on one axis", With(0, AxisOptions::Vertical, false, true), {0.2f, -0.3f}, {0, -1}},
};

TEST_F(JoystickTest, DirectionBoundsDeadZoneClampingAndAxisOptions) {
  for (const BoundsCase& c : kBounds) {
    SCOPED_TRACE(c.what);
    Settings(c.settings);
    Down(0, At(c.offset));
    engine.Frame();
    ExpectNear(joystick.Direction(), c.direction);
    // Ends the press so that the next case starts from rest with its own settings.
    Up(0, At(c.offset));
    engine.Frame();
  }
}

// Moves one held pointer over a 25 x 25 grid reaching three radii each way, for six pairs of dead
// zone and snapping.
TEST_F(JoystickTest, EveryDirectionStaysInBoundsOverASweep) {
  for (float deadZone : {0.0f, 0.15f, 0.5f}) {
    for (bool snap : {false, true}) {
      Settings(With(deadZone, AxisOptions::Both, snap, snap));
      Down(0, At({0, 0}));
      engine.Frame();
      for (int i = -12; i <= 12; ++i) {
        for (int j = -12; j <= 12; ++j) {
          const Vector2 offset(0.25f * static_cast<float>(i), 0.25f * static_cast<float>(j));
          Move(0, At(offset));
          engine.Frame();
          const Vector2 d = joystick.Direction();
          ASSERT_LE(std::abs(d.x), 1.0f);
          ASSERT_LE(std::abs(d.y), 1.0f);
          // The small allowance is for rounding when a long offset is shortened to length 1.
          ASSERT_LE(glm::length(d), 1.0f + 1e-5f) << test::Fmt(offset);
          // This must hold with snapping on as well, so the dead zone has to be tested before a
          // snap turns a small offset into 1. The edge itself is included: {0.5, 0} with a dead
          // zone of 0.5 gives zero.
          if (glm::length(offset) <= deadZone) {
            ASSERT_EQ(d, Vector2(0, 0)) << test::Fmt(offset);
          }
          ASSERT_LE(glm::length(handle.anchoredPosition()), 150.0f + 1e-3f);
        }
      }
      Up(0, At({0, 0}));
      engine.Frame();
    }
  }
}

// Two radii give direction 1, and the handle moves 1 x 150 x 0.5 = 75 units.
TEST_F(JoystickTest, TheHandleRangeScalesTheHandlesTravelOnly) {
  JoystickSettings s;
  s.handleRange = 0.5f;
  Settings(s);
  Down(0, At({2, 0}));
  engine.Frame();
  ExpectNear(joystick.Direction(), {1, 0});
  ExpectNear(handle.anchoredPosition(), {75, 0});
}

TEST_F(JoystickTest, AFloatingJoystickShowsItsBaseUnderTheTouchAndHidesItAtRelease) {
  JoystickSettings s;
  s.type = JoystickType::Floating;
  Settings(s);
  // The level's reset: a press without data, a plain release, then the base hidden.
  joystick.Press();
  joystick.Release();
  background.gameObject().SetActive(false);
  EXPECT_TRUE(journal.lines.empty());

  // The base moves so that its centre is under the finger, which makes the first direction zero.
  // The hidden base must be shown again by the press itself.
  Down(0, {300, 700});
  engine.Frame();
  EXPECT_TRUE(background.gameObject().activeSelf());
  ExpectNear(background.pivotScreenPosition(), {300, 700});
  EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
  // 75 pixels from the new centre, not from the base's old place, so 75 / 150 = 0.5.
  Move(0, {375, 700});
  engine.Frame();
  ExpectNear(joystick.Direction(), {0.5f, 0});
  Up(0, {375, 700});
  engine.Frame();
  EXPECT_FALSE(background.gameObject().activeSelf());
  EXPECT_EQ(journal.lines, (Lines{"realPress pressed=0", "realRelease pressed=0 handle=(0,0)"}));
}

// The touch is 2 radii out and the threshold is 1, so the base moves by the excess of 1 radius,
// 150 pixels, from 540 to 690. The finger at 840 is then exactly one radius away.
TEST_F(JoystickTest, ADynamicJoystickDragsItsBaseAlongBeyondTheThreshold) {
  JoystickSettings s;
  s.type = JoystickType::Dynamic;
  s.moveThreshold = 1.0f;
  Settings(s);
  Down(0, {540, 460});
  Move(0, {540 + 300, 460});  // two radii to the right
  engine.Frame();
  ExpectNear(joystick.Direction(), {1, 0});
  ExpectNear(background.pivotScreenPosition(), {540 + 150, 460});
  ExpectNear(handle.anchoredPosition(), {150, 0});
}

// Fields are checked one by one: three bad ones give three lines and keep their old values, while
// the valid axis option of the same call is taken.
TEST_F(JoystickTest, BadSettingsLogAndKeepThePreviousValues) {
  JoystickSettings good;
  good.deadZone = 0.1f;
  good.handleRange = 0.8f;
  Settings(good);
  JoystickSettings bad = good;
  bad.deadZone = 2.0f;
  bad.handleRange = std::nanf("");
  bad.moveThreshold = -1.0f;
  bad.axisOptions = AxisOptions::Vertical;
  LogCapture log;
  Settings(bad);
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0], "Joystick: ignored handleRange nan on Joystick");
  EXPECT_EQ(joystick.settings().deadZone, 0.1f);
  EXPECT_EQ(joystick.settings().handleRange, 0.8f);
  // This 1 is the default that came in with the first settings.
  EXPECT_EQ(joystick.settings().moveThreshold, 1.0f);
  EXPECT_EQ(joystick.settings().axisOptions, AxisOptions::Vertical) << "the good fields are taken";
}

// The press still counts, so release and pointer tracking keep working; what is missing is a
// centre to measure from. Press and move together log one line.
TEST_F(JoystickTest, WithoutABackgroundItLogsOnceAndStaysAtRest) {
  joystick.SetBackground(nullptr);
  LogCapture log;
  Down(0, At({0.5f, 0}));
  Move(0, At({0.7f, 0}));
  engine.Frame();
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_EQ(joystick.Direction(), Vector2(0, 0));
  EXPECT_EQ(log.Lines(), (Lines{"Joystick: Joystick has no background; its input stays zero"}));
}

TEST_F(JoystickTest, AHookThatDestroysTheJoystickEndsThePressSafely) {
  // The hook destroys the joystick that is calling it, so after the hook returns the press code
  // must not touch its own members before finding out whether it still exists. The move and up
  // queued behind it have lost their target.
  joystick.onRealPress = [this] { DestroyImmediate(area.gameObject()); };
  Down(0, At({0.5f, 0}));
  Move(0, At({0.6f, 0}));
  Up(0, At({0.6f, 0}));
  engine.Frame();
  // Looked up by name because the fixture's references to the joystick's objects dangle now.
  EXPECT_EQ(Find("Joystick"), nullptr);
}

TEST(JoystickOnASmallScreen, TheDirectionDoesNotDependOnTheScreenSize) {
  JoystickScene scene(540, 960);
  ExpectNear(scene.background.pivotScreenPosition(), {270, 230});
  // At half scale the radius is 75 pixels: 37.5 / 75 = 0.5 and -60 / 75 = -0.8.
  scene.Down(0, {270 + 37.5f, 230 - 60});  // radius 75 pixels
  scene.engine.Frame();
  ExpectNear(scene.joystick.Direction(), {0.5f, -0.8f});
  // The handle is placed in canvas units, so it moves 0.5 x 150 = 75 and -0.8 x 150 = -120, as on
  // the large screen.
  ExpectNear(scene.handle.anchoredPosition(), {75, -120});
}

}  // namespace
