/*
 * Turns the command line into an Options value or one error message. ParseOptions walks the
 * arguments once, reads a value where an option takes one and stops at the first mistake; after
 * the walk it checks which options may go together, so their order on the line does not matter.
 * The date and safe-area parsers fill their result only on success. SafeAreaMisfit is a separate
 * step, because it needs the real screen size.
 */
#include "app/Options.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

// Accepts the text only if all of it is the number and it fits T: "600" passes, "600f", "+600" and
// an empty text fail. An unsigned T also refuses "-1".
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The options that only mean something for the game scene, and the first
// one given, for the line that refuses them with --showcase or --demo.
std::string GameOnlyOption(const Options& o) {
  // The order of these tests decides which option the message names: with both --level and --enemy
  // given it is --level.
  if (!o.levelPath.empty()) return "--level";
  if (o.enemy) return "--enemy";
  if (o.autoplay) return "--autoplay";
  if (o.levels) return "--levels";
  return "";
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table directly; MonthName needs the
// same.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

const char* MonthName(int month) {
  static constexpr const char* kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  return kNames[month - 1];
}

// Stricter than ParseNumber, which would take a minus sign for a signed type.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Checks the shape first, then the year, the month and the day, so the message names the first
// thing that is wrong.
bool ParseDateOption(const std::string& value, CalendarDay& out, std::string& error) {
  const std::string quoted = "option --date: '" + value + "'";
  // The length is tested first, so the fixed positions exist when they are read. Leading zeros are
  // required: "2024-3-05" is refused.
  if (value.size() != 10 || value[4] != '-' || value[7] != '-' || !AllDigits(value.substr(0, 4)) ||
      !AllDigits(value.substr(5, 2)) || !AllDigits(value.substr(8, 2))) {
    error = quoted + " is not a date written YYYY-MM-DD";
    return false;
  }
  CalendarDay d;
  // The results need no check here: the pieces are two to four digits, so they parse and fit. "08"
  // is read as decimal 8.
  ParseNumber(value.substr(0, 4), d.year);
  ParseNumber(value.substr(5, 2), d.month);
  ParseNumber(value.substr(8, 2), d.day);
  if (d.year < 1) {
    error = quoted + " has no year 0";
    return false;
  }
  if (d.month < 1 || d.month > 12) {
    error = quoted + " has month " + std::to_string(d.month) + "; months run from 01 to 12";
    return false;
  }
  // Comes after the month check, which keeps the table index in range. For 2023-02-29 this gives
  // 28 and the day is refused.
  const int days = DaysInMonth(d.year, d.month);
  if (d.day < 1 || d.day > days) {
    error = quoted + " is no day of the calendar: " + MonthName(d.month) + " " + std::to_string(d.year) + " has " +
            std::to_string(days) + " days";
    return false;
  }
  out = d;
  return true;
}

bool ParseSafeAreaOption(const std::string& value, SafeAreaOption& out, std::string& error) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    // For the last part comma is npos, and the huge length simply means up to the end. Empty parts
    // are kept, so "1,,2,3" fails on its second part and "1,2,3,4," fails for having five.
    parts.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  int numbers[4] = {0, 0, 0, 0};
  bool good = parts.size() == 4;
  // `good` is also the loop condition: with a wrong count of parts none is read, and the first bad
  // part ends the loop. AllDigits refuses signs, ParseNumber refuses values too big for an int.
  for (std::size_t i = 0; good && i < 4; ++i) good = AllDigits(parts[i]) && ParseNumber(parts[i], numbers[i]);
  if (!good) {
    error = "option --safe-area: '" + value + "' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)";
    return false;
  }
  out = {numbers[0], numbers[1], numbers[2], numbers[3]};
  return true;
}

// Returns an empty string when at least one pixel is left both across and down, otherwise the
// error text.
std::string SafeAreaMisfit(const SafeAreaOption& a, int width, int height) {
  // Added as long long, since two large ints could overflow. With a width of 540, margins of 270
  // and 270 leave nothing and are refused; 270 and 269 leave one pixel.
  const bool across = static_cast<long long>(a.left) + a.right >= width;
  const bool down = static_cast<long long>(a.top) + a.bottom >= height;
  if (!across && !down) return "";
  const std::string text = std::to_string(a.top) + "," + std::to_string(a.bottom) + "," + std::to_string(a.left) +
                           "," + std::to_string(a.right);
  // If both directions are too small, only left + right is reported.
  return "option --safe-area: '" + text + "' leaves nothing of the " + std::to_string(width) + " x " +
         std::to_string(height) + " screen (" + (across ? "left + right" : "top + bottom") + " is " +
         std::to_string(across ? static_cast<long long>(a.left) + a.right : static_cast<long long>(a.top) + a.bottom) +
         " pixels)";
}

// One string put together from adjacent literals. It is not tied to the chain of tests in
// ParseOptions, so a new option has to be added in both places.
std::string HelpText() {
  return "Usage: swaystack [options]\n"
         "Opens a window and plays the game.\n"
         "  --headless         run without a window or GL (virtual 1080 x 1920 screen)\n"
         "  --frames N         end the run after N frames (N >= 0; headless and\n"
         "                     screenshot runs default to 600, a window runs until closed,\n"
         "                     a headless --autoplay run until its level ends)\n"
         "  --seed N           seed the shared random generator (default 1 without a window;\n"
         "                     a replay takes the seed it was recorded with)\n"
         "  --prefs FILE       use FILE as the preference store\n"
         "  --screenshot FILE  draw offscreen and save a PNG of the last frame\n"
         "  --size WxH         window or screenshot size in pixels (default 540x960);\n"
         "                     with --headless, the virtual screen size\n"
         "  --gles             draw with OpenGL ES 3.0, as the phone does (window or screenshot)\n"
         "  --level FILE       play this level file (assets/levels/*.json format)\n"
         "  --enemy            the two-chain mode: a second chain races yours\n"
         "                     (it steers with the arrow keys)\n"
         "  --autoplay         the bot steers your chain\n"
         "  --levels N         with --autoplay: the bot plays N levels in a row (going on\n"
         "                     through the screens' buttons), then the run ends\n"
         "  --report FILE      write what happened as JSON lines (docs/inputs.md)\n"
         "  --input FILE       replay the timed inputs in FILE (docs/inputs.md)\n"
         "  --record FILE      record the inputs the run takes into FILE\n"
         "  --date YYYY-MM-DD  the device's calendar day for the run (default: today)\n"
         "  --touch            run as a phone does: the mouse is a finger (no hover),\n"
         "                     keys and gamepads steer nothing; Enter, Space and\n"
         "                     Escape still work\n"
         "  --safe-area T,B,L,R  pixels kept clear at the top, bottom, left and right\n"
         "                     (a phone's notch and home bar); the menus stay inside\n"
         "  --showcase         run the engine showcase instead of the game\n"
         "  --demo NAME        run the demo scene NAME instead of the game\n"
         "  --help             show this text\n"
         "Steering: touch or drag the joystick; the arrow keys, WASD or a gamepad's\n"
         "left stick lean it the same way. Enter or Space presses the screen's main\n"
         "button; Escape is the phone's back key (the menus decide what it does).\n"
         "Leaving the window pauses the game; coming back resumes it. Close the\n"
         "window to quit.\n";
}

// Starts at args[0], so the list must not contain the program's name. On an error the options read
// so far are returned along with it, so the caller has to look at the error first. If an option is
// given twice, the later value wins.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // A next argument that begins with "--" counts as another option, so "--level --enemy"
      // reports a missing value. A single dash is taken as a value: "--frames -5" reaches the
      // number check and fails there.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option " + a + ": missing value";
        return false;
      }
      // Moves the loop's own index past the value, so it is not read as an option. `a` still
      // refers to the option's name, which later messages use.
      out = args[++i];
      return true;
    };
    // A file the option names: an empty name is refused.
    auto file = [&](std::string& out) {
      if (!value(out)) return false;
      if (out.empty()) {
        r.error = "option " + a + ": the file name is empty";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--help" || a == "-h") {
      // Only noted: the arguments after it are still parsed, and a mistake among them is still
      // reported.
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      std::int64_t n = 0;
      if (!ParseNumber(v, n) || n < 0) {
        r.error = "option --frames: '" + v + "' is not a whole number of frames (0 or more)";
        return r;
      }
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      std::uint64_t n = 0;
      if (!ParseNumber(v, n)) {
        r.error = "option --seed: '" + v + "' is not a non-negative whole number";
        return r;
      }
      o.seed = n;
    } else if (a == "--prefs") {
      if (!file(o.prefsPath)) return r;
    } else if (a == "--screenshot") {
      if (!file(o.screenshotPath)) return r;
    } else if (a == "--showcase") {
      o.showcase = true;
    } else if (a == "--demo") {
      // Uses value and not file, because this is a scene's name; the empty check below therefore
      // has its own wording.
      if (!value(o.demo)) return r;
      if (o.demo.empty()) {
        r.error = "option --demo: the name is empty";
        return r;
      }
    } else if (a == "--level") {
      if (!file(o.levelPath)) return r;
    } else if (a == "--enemy") {
      o.enemy = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--levels") {
      if (!value(v)) return r;
      int n = 0;
      if (!ParseNumber(v, n) || n < 1) {
        r.error = "option --levels: '" + v + "' is not a whole number of levels (1 or more)";
        return r;
      }
      o.levels = n;
    } else if (a == "--report") {
      if (!file(o.reportPath)) return r;
    } else if (a == "--input") {
      if (!file(o.inputPath)) return r;
    } else if (a == "--record") {
      if (!file(o.recordPath)) return r;
    } else if (a == "--date") {
      if (!value(v)) return r;
      CalendarDay day;
      if (!ParseDateOption(v, day, r.error)) return r;
      o.date = day;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--safe-area") {
      if (!value(v)) return r;
      SafeAreaOption insets;
      if (!ParseSafeAreaOption(v, insets, r.error)) return r;
      o.safeArea = insets;
    } else if (a == "--size") {
      if (!value(v)) return r;
      // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
      // which is no number. Negative sizes parse but fail the lower limit of 16.
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        r.error = "option --size: '" + v + "' is not WIDTHxHEIGHT with each between 16 and 8192";
        return r;
      }
      o.width = w;
      o.height = h;
      // Lets later code tell a size that was asked for from the default, even when the numbers are
      // the same.
      o.sizeGiven = true;
    } else {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  // Checked only after the loop, so "--levels 3 --autoplay" works as well as the other way round.
  if (o.levels && !o.autoplay) {
    r.error = "option --levels: the bot plays the levels, so it needs --autoplay";
    return r;
  }
  if (o.showcase && !o.demo.empty()) {
    r.error = "option --demo: runs instead of the game, as --showcase does; give one of them";
    return r;
  }
  // Both options being given was refused above, so exactly one is set here and the message can
  // name it.
  if ((o.showcase || !o.demo.empty()) && !GameOnlyOption(o).empty()) {
    r.error = "option " + GameOnlyOption(o) + ": plays the game, so it cannot go with " +
              (o.showcase ? std::string("--showcase") : std::string("--demo"));
    return r;
  }
  return r;
}

}  // namespace app
