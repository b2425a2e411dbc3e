// Every input passes the route: a live play's touches, keys and sticks reach
// the engine and are recorded at the frame that dispatched them, and
// replaying the recording gives the engine the very same inputs at the very
// same frames (and records the same script again).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/InputRoute.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using app::InputAction;
using app::InputRoute;
using app::InputScript;
using engine::KeyCode;
using engine::Vector2;
using Lines = std::vector<std::string>;

// What the engine saw, frame by frame: pointer events on a full-screen
// target, fingers, and the reads of the keys and the first stick.
struct RouteScene : test::UiScene {
  test::PointerRecorder& target;
  engine::InputState& input;
  InputRoute route;

  explicit RouteScene(int width = 1080, int height = 1920)
      : test::UiScene(width, height),
        target(Target("Screen", root(), {0, 0}, {1080, 1920})),
        input(game.assembly().input().state()),
        route(input, ui) {}

  // Runs frames 1..count; `live` gives the inputs a person would before each.
  Lines Run(int count, const std::function<void(std::int64_t frame)>& live = {}) {
    for (std::int64_t frame = 1; frame <= count; ++frame) {
      if (live) live(frame);
      route.BeforeFrame(frame);
      const std::size_t before = journal.lines.size();
      game.Step();
      route.AfterFrame(frame);
      std::string line = "frame " + std::to_string(frame) + ":";
      for (std::size_t i = before; i < journal.lines.size(); ++i) line += " " + journal.lines[i];
      for (const engine::Finger& f : input.fingers()) line += " finger" + std::to_string(f.id) + test::Fmt(f.screenPosition);
      for (KeyCode key : {KeyCode::A, KeyCode::LeftArrow, KeyCode::Back}) {
        const std::string name(app::KeyName(key));
        if (input.GetKeyDown(key)) line += " " + name + "-down";
        if (input.GetKeyUp(key)) line += " " + name + "-up";
        if (input.GetKey(key)) line += " " + name + "-held";
      }
      if (input.gamepadStick(0) != Vector2(0.0f)) line += " pad" + test::Fmt(input.gamepadStick(0));
      seen.push_back(line);
    }
    return seen;
  }
  // A touch the window delivers: Input's finger first (the platform does that), then the route.
  void Window(InputAction action, int finger, Vector2 at) {
    if (action == InputAction::Press) input.FingerDown(finger, at);
    if (action == InputAction::Move) input.FingerMove(finger, at);
    if (action == InputAction::Release) input.FingerUp(finger, at);
    route.WindowTouch(action, finger, at);
  }
  Lines seen;
};

// A person's play: a drag with two fingers, keys pressed in every tricky
// way between two frames, the back button, a gamepad stick.
void LivePlay(RouteScene& s, std::int64_t frame) {
  switch (frame) {
    case 2: s.Window(InputAction::Press, 0, {100, 200}); break;
    case 3:
      s.Window(InputAction::Move, 0, {150.5f, 260});
      s.Window(InputAction::Press, 1, {900, 1800});
      break;
    case 5: s.input.SetKey(KeyCode::A, true); break;
    case 6:
      s.Window(InputAction::Release, 0, {160, 270});
      s.input.SetKey(KeyCode::LeftArrow, true);
      s.input.SetKey(KeyCode::LeftArrow, false);  // a tap between two frames
      break;
    case 7:
      s.input.SetKey(KeyCode::A, false);
      s.input.SetKey(KeyCode::A, true);  // let go and pressed again
      s.input.PressBack();
      break;
    case 8:
      s.input.SetKey(KeyCode::A, false);
      s.input.SetKey(KeyCode::A, true);
      s.input.SetKey(KeyCode::A, false);
      s.input.SetGamepadStick(0, {0.5f, -0.25f});
      break;
    case 9:
      s.input.SetKey(KeyCode::A, true);
      s.input.SetKey(KeyCode::A, false);
      s.input.SetKey(KeyCode::A, true);
      s.Window(InputAction::Release, 1, {900, 1800});
      break;
    case 10:
      s.input.SetGamepadStick(0, {0, 0});
      s.input.ReleaseAllKeys();
      break;
  }
}

TEST(InputRoute, AReplayOfARecordingGivesTheEngineTheSameInputsAtTheSameFrames) {
  Lines live, replayed;
  InputScript recording, again;
  {
    RouteScene s;
    s.route.SetRecordedSeed(5);
    live = s.Run(12, [&](std::int64_t frame) { LivePlay(s, frame); });
    recording = s.route.recording();
  }
  const std::string text = app::FormatInputScript(recording);
  EXPECT_EQ(text,
            "# swaystack inputs (docs/inputs.md)\n"
            "seed 5\n"
            "frame 2 press 0 100 200\n"
            "frame 3 move 0 150.5 260\n"
            "frame 3 press 1 900 1800\n"
            "frame 5 keydown A\n"
            "frame 6 release 0 160 270\n"
            "frame 6 keydown LeftArrow\n"
            "frame 6 keyup LeftArrow\n"
            "frame 7 keyup A\n"
            "frame 7 keydown A\n"
            "frame 7 keydown Back\n"
            "frame 7 keyup Back\n"
            "frame 8 pad 0 0.5 -0.25\n"
            "frame 8 keyup A\n"
            "frame 8 keydown A\n"
            "frame 8 keyup A\n"
            "frame 9 release 1 900 1800\n"
            "frame 9 keydown A\n"
            "frame 9 keyup A\n"
            "frame 9 keydown A\n"
            "frame 10 pad 0 0 0\n"
            "frame 10 keyup A\n");
  const auto parsed = app::ParseInputScript(text, "recording.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  {
    RouteScene s;
    s.route.Replay(parsed.script);
    s.route.SetRecordedSeed(5);
    replayed = s.Run(12);
    again = s.route.recording();
    EXPECT_EQ(s.route.unplayed(), 0u);
  }
  EXPECT_EQ(replayed, live);
  EXPECT_EQ(app::FormatInputScript(again), text);
  // What the engine saw, for the record: the touches in their frames, the
  // key that went down and up between two frames read as both.
  EXPECT_EQ(live[1], "frame 2: Screen.down (100,200) finger0(100,200)");
  EXPECT_EQ(live[5], "frame 6: Screen.up (160,270) finger1(900,1800) A-held LeftArrow-down LeftArrow-up");
}

TEST(InputRoute, TouchesAreRecordedInReferencePixelsWhateverTheScreen) {
  InputScript recording;
  Lines live;
  {
    RouteScene s(540, 960);
    live = s.Run(3, [&](std::int64_t frame) {
      if (frame == 1) s.Window(InputAction::Press, 0, {270, 480});
      if (frame == 2) s.Window(InputAction::Move, 0, {-20, 1000});  // dragged off the window
      if (frame == 3) s.Window(InputAction::Release, 3 - 3, {10, 20});
    });
    recording = s.route.recording();
  }
  ASSERT_EQ(recording.events.size(), 3u);
  EXPECT_EQ(app::FormatInputScript(recording),
            "# swaystack inputs (docs/inputs.md)\n"
            "frame 1 press 0 540 960\n"
            "frame 2 move 0 0 1920\n"  // off the screen: at its edge
            "frame 3 release 0 20 40\n");
  RouteScene s(540, 960);
  s.route.Replay(recording);
  const Lines replayed = s.Run(3);
  EXPECT_EQ(replayed[0], live[0]) << "the script's pixels land where they were on this screen";
  EXPECT_EQ(replayed[2], live[2]);
}

TEST(InputRoute, InputsBeyondTheLastFrameAreCountedAsUnplayed) {
  RouteScene s;
  const auto script = app::ParseInputScript("frame 2 keydown A\nframe 50 keyup A\nframe 60 keydown W\n", "s.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  s.route.Replay(script.script);
  s.Run(10);
  EXPECT_EQ(s.route.unplayed(), 2u);
  EXPECT_TRUE(s.input.GetKey(KeyCode::A));
}

}  // namespace
