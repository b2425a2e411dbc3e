// The text of timed inputs (docs/inputs.md): what a good script gives, what
// each kind of bad line says, and that a written script reads back the same.
#include <gtest/gtest.h>

#include <fstream>

#include "app/InputScript.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using app::InputAction;
using app::InputEvent;
using app::ParseInputScript;
using engine::KeyCode;

// Sets just the fields a touch uses and leaves the key at its default. The tests compare whole
// events, so a parser that filled in a key for a touch would fail them. Points are in pixels of
// the 1080 x 1920 screen.
InputEvent Touch(std::int64_t frame, InputAction action, int finger, float x, float y) {
  InputEvent e;
  e.frame = frame;
  e.action = action;
  e.finger = finger;
  e.x = x;
  e.y = y;
  return e;
}

// The finger and the point keep their defaults here, so a parsed key line has to leave them alone
// to compare equal.
InputEvent Key(std::int64_t frame, bool down, KeyCode key) {
  InputEvent e;
  e.frame = frame;
  e.action = down ? InputAction::KeyDown : InputAction::KeyUp;
  e.key = key;
  return e;
}

TEST(InputScript, AGoodScriptGivesEveryInputInOrder) {
  // The text mixes in what a hand-edited file may hold: comments, a blank line, leading spaces, a
  // tab, a carriage return before one line break, and a last line with no line break.
  const auto r = ParseInputScript(
      "# a short play\n"
      "seed 42\n"
      "\n"
      "frame 1 press 0 540 400      # the joystick\n"
      "frame 2 move 0 612.25 380\n"
      "frame 2 press 1 100 1900\n"
      "  frame 9\tmove 1 0 0\r\n"
      "frame 30 release 0\n"
      "frame 31 release 1 1080 1920\n"
      "frame 40 keydown LeftArrow\n"
      "frame 40 keyup LeftArrow\n"
      "frame 41 keydown Back\n"
      "frame 50 pad 1 -0.5 1\n"
      "frame 50 keyup Back",
      "play.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.script.seed, 42u);
  // A pad line reuses the touch fields: the gamepad number goes into finger and the stick into x
  // and y, here from -1 to 1 instead of pixels.
  InputEvent pad;
  pad.frame = 50;
  pad.action = InputAction::Pad;
  pad.finger = 1;
  pad.x = -0.5f;
  pad.y = 1.0f;
  // Events on the same frame keep the order of their lines. The release of finger 0 names no
  // point, so it takes the one from its last move on frame 2, (612.25, 380), while finger 1 gives
  // its own.
  const std::vector<InputEvent> expected = {
      Touch(1, InputAction::Press, 0, 540, 400),
      Touch(2, InputAction::Move, 0, 612.25f, 380),
      Touch(2, InputAction::Press, 1, 100, 1900),
      Touch(9, InputAction::Move, 1, 0, 0),
      Touch(30, InputAction::Release, 0, 612.25f, 380),  // where it last was
      Touch(31, InputAction::Release, 1, 1080, 1920),
      Key(40, true, KeyCode::LeftArrow),
      Key(40, false, KeyCode::LeftArrow),
      Key(41, true, KeyCode::Back),
      pad,
      Key(50, false, KeyCode::Back),
  };
  EXPECT_EQ(r.script.events, expected);
  // Nothing to play is still a good script, and the seed is optional: it stays unset rather than
  // becoming 0.
  EXPECT_TRUE(ParseInputScript("", "empty.txt").ok());
  EXPECT_FALSE(ParseInputScript("# nothing\n\n", "empty.txt").script.seed.has_value());
}

TEST(InputScript, EachBadLineIsNamedWithItsFileLineAndProblem) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"jump 3", "s.txt:1: 'jump' begins no line of the format ('frame N ...' or 'seed N')"},
      {"\nframe 3", "s.txt:2: a frame line is 'frame N' followed by an input"},
      {"frame 0 press 0 1 1", "s.txt:1: frame '0' is not a whole number from 1 to 1000000000"},
      {"frame x press 0 1 1", "s.txt:1: frame 'x' is not a whole number from 1 to 1000000000"},
      {"frame 1000000001 keydown A", "s.txt:1: frame '1000000001' is not a whole number from 1 to 1000000000"},
      {"frame 9 keydown A\nframe 8 keyup A",
       "s.txt:2: frame 8 comes after frame 9 (line 1); lines go in frame order"},
      {"frame 1 tap 0 1 1", "s.txt:1: 'tap' is not an input (press, move, release, keydown, keyup, pad)"},
      {"frame 1 press 0 1", "s.txt:1: press takes a finger and a point: 'press F X Y'"},
      {"frame 1 press 0 1 2 3", "s.txt:1: press takes a finger and a point: 'press F X Y'"},
      {"frame 1 press 0 1 1\nframe 2 release 0 1",
       "s.txt:2: release takes a finger and a point: 'release F X Y' or 'release F'"},
      {"frame 1 press 10 1 1", "s.txt:1: finger '10' is not a whole number from 0 to 9"},
      {"frame 1 press -1 1 1", "s.txt:1: finger '-1' is not a whole number from 0 to 9"},
      {"frame 1 press 0 1 1\nframe 1 press 0 2 2", "s.txt:2: finger 0 is already down"},
      {"frame 1 move 2 1 1", "s.txt:1: finger 2 is not down (press it first)"},
      {"frame 1 press 0 1 1\nframe 2 release 0\nframe 3 release 0", "s.txt:3: finger 0 is not down (press it first)"},
      {"frame 1 press 0 1081 5", "s.txt:1: x '1081' is not a number from 0 to 1080 (pixels of the 1080 x 1920 screen)"},
      {"frame 1 press 0 5 -0.5", "s.txt:1: y '-0.5' is not a number from 0 to 1920 (pixels of the 1080 x 1920 screen)"},
      {"frame 1 press 0 5 nan", "s.txt:1: y 'nan' is not a number from 0 to 1920 (pixels of the 1080 x 1920 screen)"},
      {"frame 1 press 0 5 4e", "s.txt:1: y '4e' is not a number from 0 to 1920 (pixels of the 1080 x 1920 screen)"},
      {"frame 1 keydown Left",
       "s.txt:1: 'Left' is no key (A..Z, Alpha0..Alpha9, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, "
       "Escape, Backspace, Tab, LeftShift, RightShift, Back)"},
      {"frame 1 keydown None",
       "s.txt:1: 'None' is no key (A..Z, Alpha0..Alpha9, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Return, "
       "Escape, Backspace, Tab, LeftShift, RightShift, Back)"},
      {"frame 1 keydown", "s.txt:1: keydown takes one key name: 'keydown LeftArrow'"},
      {"frame 1 keydown A\nframe 2 keydown A", "s.txt:2: key A is already down"},
      {"frame 1 keyup W", "s.txt:1: key W is not down"},
      {"frame 1 pad 0 0.5", "s.txt:1: pad takes a gamepad and its stick: 'pad G X Y'"},
      {"frame 1 pad 2 0 0", "s.txt:1: gamepad '2' is not 0 or 1"},
      {"frame 1 pad 0 1.5 0", "s.txt:1: stick x '1.5' is not a number from -1 to 1"},
      {"frame 1 pad 0 0 -inf", "s.txt:1: stick y '-inf' is not a number from -1 to 1"},
      {"seed", "s.txt:1: a seed line is 'seed N'"},
      {"seed -4", "s.txt:1: seed '-4' is not a non-negative whole number"},
      {"seed 1\n# again\nseed 2", "s.txt:3: a second seed (the first is on line 1)"},
  };
  for (const auto& c : cases) {
    const auto r = ParseInputScript(c.text, "s.txt");
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    // This also covers cases whose first line was good: the press before a repeated press is
    // dropped too.
    EXPECT_TRUE(r.script.events.empty()) << "a bad script gives nothing to play: " << c.text;
  }
}

TEST(InputScript, AWrittenScriptReadsBackTheSame) {
  app::InputScript script;
  // The largest unsigned 64-bit value, which a signed or floating-point read would not bring back
  // exactly.
  script.seed = 18446744073709551615u;
  // The events must obey the parser's own rules, a press before its move and a key down before its
  // up, or the text could not be read back. The odd fractions check that enough digits are written
  // to restore the same float.
  script.events = {
      Touch(3, InputAction::Press, 0, 540, 400),
      Touch(3, InputAction::Move, 0, 0.1f, 1919.9999f),
      Touch(4, InputAction::Release, 0, 1.0e-6f, 1080),
      Key(7, true, KeyCode::Alpha0),
      Key(8, false, KeyCode::Alpha0),
  };
  InputEvent pad;
  pad.frame = 9;
  pad.action = InputAction::Pad;
  pad.x = -0.70710677f;
  pad.y = 0.3f;
  script.events.push_back(pad);
  const std::string text = app::FormatInputScript(script);
  EXPECT_NE(text.find("frame 9 pad 0 -0.70710677 0.3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("frame 4 release 0 0.000001 1080\n"), std::string::npos) << "never in exponent form: " << text;
  const auto back = ParseInputScript(text, "again.txt");
  ASSERT_TRUE(back.ok()) << back.error << "\n" << text;
  EXPECT_EQ(back.script.seed, script.seed);
  // Exact equality, with no tolerance: each float has to survive the trip through text unchanged.
  EXPECT_EQ(back.script.events, script.events);
  EXPECT_EQ(app::FormatInputScript(back.script), text);
}

TEST(InputScript, EveryKeyHasTheNameOfItsCode) {
  // Code 0 is skipped. A key added below kKeyCodeCount is checked without touching this test.
  for (std::size_t k = 1; k < engine::kKeyCodeCount; ++k) {
    const auto key = static_cast<KeyCode>(k);
    // A name that is not found gives an empty optional, which never equals a key, so a missing
    // entry fails here.
    EXPECT_EQ(app::KeyFromName(app::KeyName(key)), key) << app::KeyName(key);
  }
  // The round trip alone would still pass if two keys had swapped names, so a few are spelled out.
  EXPECT_EQ(app::KeyName(KeyCode::UpArrow), "UpArrow");
  EXPECT_EQ(app::KeyName(KeyCode::Alpha7), "Alpha7");
  EXPECT_FALSE(app::KeyFromName("leftarrow").has_value()) << "names are exact";
}

TEST(InputScript, AFileThatCannotBeReadSaysSo) {
  test_support::TemporaryFolder folder;
  EXPECT_EQ(app::ReadInputScript(folder.path() + "/none.txt").error,
            folder.path() + "/none.txt: cannot be read: No such file or directory");
  // On Linux a folder can be opened for reading and fails only at the read itself, so it gets its
  // own message.
  EXPECT_EQ(app::ReadInputScript(folder.path()).error, folder.path() + ": cannot be read: it is a folder");
  const std::string path = folder.path() + "/bad.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(path) << "frame 1 press 0 10 10\nframe 2 mvoe 0 11 11\n";
  EXPECT_EQ(app::ReadInputScript(path).error,
            path + ":2: 'mvoe' is not an input (press, move, release, keydown, keyup, pad)");
}

}  // namespace
