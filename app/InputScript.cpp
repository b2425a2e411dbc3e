/*
 * Turns the text of an input script into a list of events and back again. On the way in, a file
 * becomes text, the text lines, and a line words, which one parser checks against what the earlier
 * lines left behind: the last frame, the seed, and the fingers and keys held. Lines must therefore
 * reach the same parser in file order. The first bad line ends the reading, and the caller gets
 * its file, line number and problem with an empty script. On the way out, the same key names and
 * plain decimals are used, so that the text can be parsed again.
 */
#include "app/InputScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/RegularFile.h"

namespace app {
namespace {

using engine::KeyCode;

// clang-format off
constexpr std::array<std::string_view, engine::kKeyCodeCount> kKeyNames = {
  "None",
  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
  "W", "X", "Y", "Z",
  "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
  "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
  "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift",
  "Back",
};
// clang-format on
static_assert(kKeyNames.back() == "Back", "one name per key code, in the enum's order");

// The words are views into `line`, so they hold only as long as its text does. A carriage return
// counts as a blank, which lets files with CRLF line ends parse like the others.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The number must fill the text: "12x" stops at the x and is refused, though `out` already holds
// 12 by then. A leading blank or plus sign, or a value too large for T, is refused as well.
template <typename T>
bool Whole(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool Decimal(std::string_view text, float& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan". NaN has to be stopped here, since it compares false
  // with both ends of a range and would slip through the callers' checks.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The shortest decimal that reads back as the same float, never in exponent form.
std::string Number(float value) {
  if (value == 0.0f) return "0";  // and -0 too
  // Fixed form spells out every digit, 39 of them for the largest float, so the buffer is far
  // longer than a usual coordinate needs.
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(text, end) : "0";
}

const char* ActionWord(InputAction action) {
  switch (action) {
    case InputAction::Press: return "press";
    case InputAction::Move: return "move";
    case InputAction::Release: return "release";
    case InputAction::KeyDown: return "keydown";
    case InputAction::KeyUp: return "keyup";
    case InputAction::Pad: return "pad";
  }
  return "?";
}

// Reads one script, line by line, keeping which fingers and keys are down
// so that every line can be judged on its own.
class Parser {
 public:
  explicit Parser(std::string_view fileName) : m_file(fileName) {}

  // Takes one line without its newline; false means it was bad and the error is set. Everything
  // from a '#' on is dropped first, so a note may follow an input, and a line with nothing left is
  // good.
  bool Line(std::string_view text, int number) {
    m_line = number;
    if (const auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    const std::vector<std::string_view> w = Words(text);
    if (w.empty()) return true;
    if (w[0] == "seed") return Seed(w);
    if (w[0] == "frame") return Frame(w);
    return Fail("'" + std::string(w[0]) + "' begins no line of the format ('frame N ...' or 'seed N')");
  }

  // Moves the script and the error out, so it comes last, once no more lines are to be read.
  InputScriptResult Take() { return {std::move(m_script), std::move(m_error)}; }
  const std::string& error() const { return m_error; }

 private:
  struct FingerState {
    bool down = false;
    float x = 0.0f, y = 0.0f;
  };

  // Returns false so that a check can report and leave in one statement. The message reads like
  // "run.txt:3: a seed line is 'seed N'".
  bool Fail(const std::string& problem) {
    m_error = std::string(m_file) + ":" + std::to_string(m_line) + ": " + problem;
    return false;
  }

  bool Seed(const std::vector<std::string_view>& w) {
    if (w.size() != 2) return Fail("a seed line is 'seed N'");
    std::uint64_t seed = 0;
    if (!Whole(w[1], seed)) return Fail("seed '" + std::string(w[1]) + "' is not a non-negative whole number");
    // Line numbers start at 1, so 0 means no seed yet. The seed line may stand anywhere, even
    // after frames.
    if (m_seedLine) return Fail("a second seed (the first is on line " + std::to_string(m_seedLine) + ")");
    m_seedLine = m_line;
    m_script.seed = seed;
    return true;
  }

  bool Frame(const std::vector<std::string_view>& w) {
    if (w.size() < 3) return Fail("a frame line is 'frame N' followed by an input");
    std::int64_t frame = 0;
    if (!Whole(w[1], frame) || frame < 1 || frame > kMaxScriptFrame) {
      return Fail("frame '" + std::string(w[1]) + "' is not a whole number from 1 to " +
                  std::to_string(kMaxScriptFrame));
    }
    // Only going back is refused: several inputs may share a frame, and they keep the order of
    // their lines.
    if (frame < m_lastFrame) {
      return Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(m_lastFrame) +
                  " (line " + std::to_string(m_lastFrameLine) + "); lines go in frame order");
    }
    InputEvent e;
    e.frame = frame;
    const std::string_view action = w[2];
    const std::vector<std::string_view> args(w.begin() + 3, w.end());
    bool good = false;
    if (action == "press" || action == "move" || action == "release") {
      good = Touch(action, args, e);
    } else if (action == "keydown" || action == "keyup") {
      good = Key(action == "keydown", args, e);
    } else if (action == "pad") {
      good = Pad(args, e);
    } else {
      return Fail("'" + std::string(action) + "' is not an input (press, move, release, keydown, keyup, pad)");
    }
    // The order check and the script take in a line only once its input has proved good.
    if (!good) return false;
    m_lastFrame = frame;
    m_lastFrameLine = m_line;
    m_script.events.push_back(e);
    return true;
  }

  bool Touch(std::string_view action, const std::vector<std::string_view>& args, InputEvent& e) {
    const bool release = action == "release";
    const std::string usage = std::string(action) + " takes a finger and a point: '" + std::string(action) +
                              " F X Y'" + (release ? " or 'release F'" : "");
    // Only a release may leave out the point.
    if (args.size() != 3 && !(release && args.size() == 1)) return Fail(usage);
    if (!Whole(args[0], e.finger) || e.finger < 0 || e.finger >= kScriptFingers) {
      return Fail("finger '" + std::string(args[0]) + "' is not a whole number from 0 to " +
                  std::to_string(kScriptFingers - 1));
    }
    FingerState& finger = m_fingers[static_cast<std::size_t>(e.finger)];
    e.action = action == "press" ? InputAction::Press : action == "move" ? InputAction::Move : InputAction::Release;
    if (e.action == InputAction::Press && finger.down) {
      return Fail("finger " + std::to_string(e.finger) + " is already down");
    }
    if (e.action != InputAction::Press && !finger.down) {
      return Fail("finger " + std::to_string(e.finger) + " is not down (press it first)");
    }
    // A bare release happens where the finger last was: after "frame 5 press 0 100 200", the line
    // "frame 9 release 0" gives the point 100, 200.
    if (args.size() == 1) {
      e.x = finger.x;
      e.y = finger.y;
    } else if (!Coordinate(args[1], "x", kReferenceWidth, e.x) || !Coordinate(args[2], "y", kReferenceHeight, e.y)) {
      return false;
    }
    // Kept for the next line with this finger. After a release the point goes unread, as only a
    // press, which brings its own, is accepted then.
    finger = {e.action != InputAction::Release, e.x, e.y};
    return true;
  }

  // Both ends are allowed, so a point on the far edge, x equal to `size`, is good.
  bool Coordinate(std::string_view text, const char* axis, float size, float& out) {
    if (!Decimal(text, out) || out < 0.0f || out > size) {
      return Fail(std::string(axis) + " '" + std::string(text) + "' is not a number from 0 to " +
                  Number(size) + " (pixels of the 1080 x 1920 screen)");
    }
    return true;
  }

  bool Key(bool down, const std::vector<std::string_view>& args, InputEvent& e) {
    const char* word = down ? "keydown" : "keyup";
    if (args.size() != 1) return Fail(std::string(word) + " takes one key name: '" + word + " LeftArrow'");
    const std::optional<KeyCode> key = KeyFromName(args[0]);
    if (!key) return Fail("'" + std::string(args[0]) + "' is no key (A..Z, Alpha0..Alpha9, UpArrow, DownArrow, "
                          "LeftArrow, RightArrow, Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, Back)");
    // A reference, so setting `held` below updates the table for later lines.
    bool& held = m_keys[static_cast<std::size_t>(*key)];
    if (down && held) return Fail("key " + std::string(args[0]) + " is already down");
    if (!down && !held) return Fail("key " + std::string(args[0]) + " is not down");
    held = down;
    e.action = down ? InputAction::KeyDown : InputAction::KeyUp;
    e.key = *key;
    return true;
  }

  bool Pad(const std::vector<std::string_view>& args, InputEvent& e) {
    if (args.size() != 3) return Fail("pad takes a gamepad and its stick: 'pad G X Y'");
    // The gamepad's number travels in the event's `finger` field. Nothing is remembered between
    // pad lines, so the same stick position may be given twice.
    if (!Whole(args[0], e.finger) || e.finger < 0 || e.finger > 1) {
      return Fail("gamepad '" + std::string(args[0]) + "' is not 0 or 1");
    }
    for (int i = 0; i < 2; ++i) {
      float& v = i == 0 ? e.x : e.y;
      if (!Decimal(args[static_cast<std::size_t>(i + 1)], v) || v < -1.0f || v > 1.0f) {
        return Fail(std::string("stick ") + (i == 0 ? "x" : "y") + " '" +
                    std::string(args[static_cast<std::size_t>(i + 1)]) + "' is not a number from -1 to 1");
      }
    }
    e.action = InputAction::Pad;
    return true;
  }

  // A view: the file name passed in must outlive the parser. Error messages copy it.
  std::string_view m_file;
  int m_line = 0;
  InputScript m_script;
  std::string m_error;
  int m_seedLine = 0;
  std::int64_t m_lastFrame = 1;
  int m_lastFrameLine = 0;
  std::array<FingerState, kScriptFingers> m_fingers{};
  std::array<bool, engine::kKeyCodeCount> m_keys{};
};

}  // namespace

// A value beyond the table gives "None", which KeyFromName does not accept back.
std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("None");
}

// Starts at 1 to pass over "None", so a script cannot press it. Case counts: "space" is no key.
std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

InputScriptResult ParseInputScript(std::string_view text, std::string_view fileName) {
  Parser parser(fileName);
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further newline, find gives npos and min turns it into the end of the text. "a\n"
    // thus makes two lines, the second empty, and an empty text makes one empty line, which is
    // good.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    if (!parser.Line(text.substr(start, end - start), number)) break;
    if (end == text.size()) break;
    start = end + 1;
  }
  InputScriptResult result = parser.Take();
  // The events read before the bad line are dropped, so no caller can replay half a script.
  if (!result.ok()) result.script = {};
  return result;
}

InputScriptResult ReadInputScript(const std::string& path) {
  using Problem = engine::RegularFileText::Problem;
  const engine::RegularFileText read = engine::ReadRegularFile(path, kMaxScriptBytes);
  InputScriptResult failed;
  switch (read.problem) {
    case Problem::None: return ParseInputScript(read.text, path);
    case Problem::CannotOpen:
    case Problem::CannotRead: failed.error = path + ": cannot be read: " + std::strerror(read.error); break;
    case Problem::NotRegular:
      // A directory is described by its type name alone; other types get the added words.
      failed.error = path + ": cannot be read: it is " + std::string(engine::FileTypeName(read.type)) +
                     (S_ISDIR(read.type) ? "" : ", not a regular file");
      break;
    case Problem::TooLarge:
      // The shift turns bytes into whole megabytes, dropping any fraction.
      failed.error = path + ": is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      break;
  }
  return failed;
}

// Writes the events in the order they are held, with no sorting or checking, so they must already
// be in frame order to be read back. A press of finger 0 at 540, 960.5 in frame 12 becomes "frame
// 12 press 0 540 960.5".
std::string FormatInputScript(const InputScript& script) {
  std::string text = "# swaystack inputs (docs/inputs.md)\n";
  if (script.seed) text += "seed " + std::to_string(*script.seed) + "\n";
  for (const InputEvent& e : script.events) {
    text += "frame " + std::to_string(e.frame) + " " + ActionWord(e.action);
    switch (e.action) {
      case InputAction::Press:
      case InputAction::Move:
      case InputAction::Release:
      // A pad shares the touch layout, number first and then x and y. A release is written with
      // its point, never in the short form.
      case InputAction::Pad:
        text += " " + std::to_string(e.finger) + " " + Number(e.x) + " " + Number(e.y);
        break;
      case InputAction::KeyDown:
      case InputAction::KeyUp:
        text += " " + std::string(KeyName(e.key));
        break;
    }
    text += "\n";
  }
  return text;
}

}  // namespace app
