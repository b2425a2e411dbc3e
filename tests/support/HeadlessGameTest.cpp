// The headless game harness: scenes from any builder, whole frames and game
// seconds, the joystick, drags and button clicks as a player gives them, and
// the recorded outputs; every miss says why.
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/Journal.h"

namespace test_support {
namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// Every panel gets a UiImage, so that there is a graphic for touches to land on. The position is
// an offset from the parent's centre, in canvas units.
RectTransform& Panel(const std::string& name, RectTransform& parent, const Vector2& position, const Vector2& size) {
  RectTransform& rt = RectTransform::Create(name, parent);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  rt.gameObject().AddComponent<UiImage>();
  return rt;
}

// A canvas on the default 1080 x 1920 screen with an event system, a
// joystick over the lower half (base 300 units across, 500 below the
// centre: radius 150 pixels) and a "Play" button above the middle.
void BuildControls() {
  RectTransform& root = *Canvas::Create("Canvas").rectTransform();
  GameObject::Create("EventSystem").AddComponent<EventSystem>();
  // On the 1920 high screen this area covers y 0 to 960 and "Play" covers 1200 to 1320, so neither
  // takes the other's touches.
  RectTransform& area = Panel("Stick", root, {0, -480}, {1080, 960});
  area.gameObject().GetComponent<UiImage>()->SetColor(Color::Clear());
  RectTransform& base = Panel("Base", area, {0, -20}, {300, 300});
  RectTransform& knob = Panel("Knob", base, {0, 0}, {100, 100});
  Joystick& joystick = area.gameObject().AddComponent<Joystick>();
  joystick.SetBackground(&base);
  joystick.SetHandle(&knob);
  Panel("Play", root, {0, 300}, {300, 120}).gameObject().AddComponent<Button>();
}

// This and PlayButton dereference without a check, so they are only for scenes made by
// BuildControls.
Joystick& TheJoystick() { return *FindObjectOfType<Joystick>(); }
Button& PlayButton() { return *Find("Play")->GetComponent<Button>(); }

TEST(HeadlessGame, BuildsTheSceneFirstAndStepsWholeFramesAndGameSeconds) {
  HeadlessGame game(BuildControls);
  ASSERT_NE(Find("Play"), nullptr) << "built before the first frame";
  EXPECT_EQ(game.frameCount(), 0u);
  game.Step(3);
  EXPECT_EQ(game.frameCount(), 3u);
  // The frame time is 1/120 second, so three frames make 0.025.
  EXPECT_NEAR(game.time(), 3.0 / 120.0, 1e-12);
  EXPECT_EQ(game.AdvanceSeconds(0.25), 30);
  Time::SetTimeScale(0.5f);
  // At half speed a frame adds only 1/240 second of game time, so the same quarter second takes
  // twice the frames. The total is 0.025 + 0.25 + 0.25 = 0.525.
  EXPECT_EQ(game.AdvanceSeconds(0.25), 60) << "game seconds are scaled";
  EXPECT_NEAR(game.time(), 0.525, 1e-9);
  Time::SetTimeScale(0.0f);
  // Starts at -1 so that the 0 checked below can only have come from the call.
  int frames = -1;
  EXPECT_NONFATAL_FAILURE(frames = game.AdvanceSeconds(1.0), "time stands still");
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(game.logLines().empty());
}

TEST(HeadlessGame, TheJoystickIsPressedLeanedDraggedAndReleasedByAFinger) {
  HeadlessGame game(BuildControls);
  Joystick& joystick = TheJoystick();
  Lines hooks;
  joystick.onRealPress = [&hooks] { hooks.push_back("press"); };
  joystick.onRealRelease = [&hooks] { hooks.push_back("release"); };
  // The area's centre is at y 960 - 480 = 480 and the base sits 20 below it, which gives (540,
  // 460).
  const Vector2 centre = HeadlessGame::JoystickPoint(joystick, {0, 0});
  ExpectNear(centre, {540, 460}, 1e-3f, "the base's centre");
  // One radius right is 540 + 150 = 690, and half a radius down is 460 - 75 = 385; y grows
  // upwards.
  ExpectNear(HeadlessGame::JoystickPoint(joystick, {1, -0.5f}), {690, 385}, 1e-3f, "in radii of 150 pixels");

  ASSERT_TRUE(game.PressJoystick({0.6f, 0.0f}));
  EXPECT_TRUE(joystick.isPressed());
  EXPECT_NEAR(joystick.Horizontal(), 0.6f, 1e-5f);
  EXPECT_EQ(joystick.Vertical(), 0.0f);
  EXPECT_EQ(Input::fingers().size(), 1u) << "the touch is a finger too";
  ASSERT_TRUE(game.DragJoystick({0.0f, -1.0f}));
  EXPECT_NEAR(joystick.Horizontal(), 0.0f, 1e-5f);
  EXPECT_NEAR(joystick.Vertical(), -1.0f, 1e-5f);
  // The finger goes 5 radii out (a 3-4-5 triangle), far beyond the base, to show that the reading
  // is cut to length 1.
  ASSERT_TRUE(game.DragJoystick({3.0f, 4.0f}));
  EXPECT_NEAR(glm::length(joystick.Direction()), 1.0f, 1e-5f) << "never longer than 1";
  ASSERT_TRUE(game.ReleaseJoystick());
  EXPECT_FALSE(joystick.isPressed());
  EXPECT_EQ(joystick.Direction(), Vector2(0.0f));
  EXPECT_EQ(hooks, (Lines{"press", "release"})) << "real touches run the hooks";
  // One more frame passes before the finger list is read, so the check does not depend on whether
  // a finger is still listed in the frame that lifts it.
  game.Step();
  EXPECT_TRUE(Input::fingers().empty());
}

// The harness aims at the base's centre before the base has reacted to the touch. The test shows
// that a base which repositions itself on the press still reads the lean that was asked for, and
// that pressing by object name works.
TEST(HeadlessGame, AFloatingBaseMovesUnderTheFingerAndTheLeanStillReads) {
  HeadlessGame game(BuildControls);
  Joystick& joystick = TheJoystick();
  JoystickSettings settings;
  settings.type = JoystickType::Floating;
  joystick.SetSettings(settings);
  ASSERT_TRUE(game.PressJoystick({-0.5f, 0.5f}, "Stick"));
  EXPECT_NEAR(joystick.Horizontal(), -0.5f, 1e-5f);
  EXPECT_NEAR(joystick.Vertical(), 0.5f, 1e-5f);
  ASSERT_TRUE(game.ReleaseJoystick());
  EXPECT_FALSE(joystick.backgroundObject()->activeSelf()) << "a floating base hides again";
}

// Uses a game without a scene, where each action has to return a failure before it queues a touch
// or steps a frame.
TEST(HeadlessGame, JoystickActionsThatCannotHappenSayWhy) {
  HeadlessGame empty;
  EXPECT_EQ(std::string(empty.PressJoystick().message()), "PressJoystick: the scene has no active joystick");
  EXPECT_FALSE(empty.DragJoystick({1, 0}));
  EXPECT_EQ(std::string(empty.ReleaseJoystick().message()), "ReleaseJoystick: no finger holds a joystick");
  EXPECT_EQ(empty.frameCount(), 0u) << "a miss steps no frame";
}

TEST(HeadlessGame, JoystickActionsByNameSayWhatIsMissing) {
  HeadlessGame game(BuildControls);
  EXPECT_EQ(std::string(game.PressJoystick({0, 0}, "Nowhere").message()),
            "PressJoystick: no active object named 'Nowhere'");
  EXPECT_EQ(std::string(game.PressJoystick({0, 0}, "Play").message()), "PressJoystick: 'Play' has no Joystick");
  // This press succeeds and its finger stays down, which is what makes the next one fail. The two
  // failed presses before it must have left no joystick held.
  ASSERT_TRUE(game.PressJoystick());
  EXPECT_EQ(std::string(game.PressJoystick().message()), "PressJoystick: a finger already holds a joystick");
}

// Covers the three ways a click can miss: no such object, an object without a Button, and another
// graphic on top. Only the last one still makes the tap and uses a frame.
TEST(HeadlessGame, AClickIsATapOnTheButtonsCentreAndAMissNamesWhatIsInTheWay) {
  HeadlessGame game(BuildControls);
  int clicks = 0;
  PlayButton().onClick.AddListener([&clicks] { ++clicks; });
  ASSERT_TRUE(game.Click("Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(game.frameCount(), 1u) << "one frame";

  RectTransform& root = *FindObjectOfType<Canvas>()->rectTransform();
  // Shares the button's centre and is larger than its 300 x 120, so the tap at (540, 1260) lands
  // on the cover and the click count stays at 1.
  Panel("Cover", root, {0, 300}, {400, 200});  // drawn later: on top
  const ::testing::AssertionResult covered = game.Click("Play");
  EXPECT_FALSE(covered);
  EXPECT_EQ(std::string(covered.message()), "Click: 'Cover' lies over 'Play' at (540, 1260) and took the tap");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(std::string(game.Click("Nowhere").message()), "Click: no active object named 'Nowhere'");
  // "Cover" is active and has a graphic, so it is found by name and then refused for lack of a
  // Button, before any touch.
  EXPECT_EQ(std::string(game.Click("Cover").message()), "Click: 'Cover' is not a button");
  EXPECT_EQ(game.frameCount(), 2u) << "only the covered tap was made";
}

TEST(HeadlessGame, ADragMovesAFingerEvenlyOneStepAFrameAndTheHeldFingersKeepTheirIds) {
  // Declared before the game so that it is destroyed after it: the recorder in the scene writes to
  // this journal.
  Journal journal;
  HeadlessGame game(BuildControls);
  auto& recorder = Find("Play")->AddComponent<test::PointerRecorder>(journal, "Play");
  ASSERT_TRUE(game.PressJoystick());  // holds finger 0
  game.Drag({400, 1260}, {700, 1260}, 3);
  // "Play" covers x 390 to 690, so the drag starts on it and its last step, 700, is just outside.
  // The drag and the lift still go to the object that was pressed.
  EXPECT_EQ(journal.lines, (Lines{"Play.down (400,1260)", "Play.drag (500,1260)", "Play.drag (600,1260)",
                                  "Play.drag (700,1260)", "Play.up (700,1260)"}));
  EXPECT_EQ(game.frameCount(), 1u + 5u) << "down, three moves and up: a frame each";
  // Finger 0 went down first and is still held, so the drag had to take 1, the lowest free id.
  for (const PointerEventData& e : recorder.received) EXPECT_EQ(e.pointerId, 1) << "0 is held by the joystick";
}

// Calls the services directly, as game code would, without a scene or a single frame: each call is
// recorded at once and can be read back straight away.
TEST(HeadlessGame, WhatThePlayerWouldFeelHearAndSeeIsRecorded) {
  HeadlessGame game;
  Haptics::Current().Impact(HapticImpact::Light);
  Haptics::Current().Notify(HapticNotification::Error);
  const AudioClip click("click", std::vector<float>(662, 0.25f));
  Audio::Current().PlayOneShot(click, 0.5f);
  Analytics::Current().GameFinish(true, 30, "2", {{"stars", "3"}});
  Device::Current().OpenUrl("mailto:team@example.org");
  Log("HeadlessGame test: hello");
  EXPECT_EQ(game.haptics(), (std::vector<HapticEvent>{HapticImpact::Light, HapticNotification::Error}));
  ASSERT_EQ(game.sounds().size(), 1u);
  EXPECT_EQ(game.sounds()[0], (SilentAudioOutput::PlayedClip{click.Name(), 0.5f}));
  // The count goes by clip name alone; the volume plays no part in it.
  EXPECT_EQ(game.SoundCount(click.Name()), 1);
  ASSERT_EQ(game.analytics().size(), 1u);
  EXPECT_EQ(game.analytics()[0], (AnalyticsEvent{"GameFinish", "2", true, 30, {{"stars", "3"}}}));
  EXPECT_EQ(game.openedLinks(), (Lines{"mailto:team@example.org"}));
  EXPECT_EQ(game.logLines(), (Lines{"HeadlessGame test: hello"}));
  EXPECT_TRUE(game.Logged("HeadlessGame test: hello"));
}

// Only analytics is made real here. The reading has to fail the test and yet return a list that
// can be used, so the test code after it does not crash.
TEST(HeadlessGame, AReadingOfARealBackendFailsTheTest) {
  AssemblySettings settings;
  settings.analytics = Backend::Real;
  HeadlessGame game(settings);
  // A pointer, because the reference is obtained inside the macro's statement and is needed after
  // it. It stays valid, since the empty list it points to is static.
  const std::vector<AnalyticsEvent>* events = nullptr;
  EXPECT_NONFATAL_FAILURE(events = &game.analytics(), "the analytics backend is real; nothing was recorded");
  EXPECT_TRUE(events->empty());
}

}  // namespace
}  // namespace test_support
