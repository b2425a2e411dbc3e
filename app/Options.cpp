/*
 * Turns the command line's words into an Options value, or into one line saying why they are
 * refused. kOptions drives it: ParseOptions looks each option up there, TakeOption stores a flag
 * or file name through a member pointer or hands the value to a Take function, and
 * CombinationError runs once after the last word. HelpText and NamedFiles walk the same table, so
 * a new row reaches the parser, the help and the file checks together. Parsing stops at the first
 * error, and the Take functions write to Options only when the value has passed.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace app {
namespace {

// The whole text must be the number: from_chars stops at the 'x' of "12x", so ptr is not at the
// end and the answer is false. Leading spaces and '+' fail, a '-' is read only for signed types,
// and a number too large for T fails through ec.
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
  if (!o.levelPath.empty()) return "--level";
  if (o.enemy) return "--enemy";
  if (o.autoplay) return "--autoplay";
  if (o.levels) return "--levels";
  return "";
}

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table unchecked; ParseDateOption tests
// it before calling here and before MonthName.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

const char* MonthName(int month) {
  static constexpr const char* kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  return kNames[month - 1];
}

// Stricter than ParseNumber, which would take "-5" for an int: a sign, a space or an empty text is
// refused here.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Writes `out` only when the whole date holds, and `error` only when it does not. The shape is
// checked before the numbers, so each later message can name the part that is wrong.
bool ParseDateOption(const std::string& value, CalendarDay& out, std::string& error) {
  const std::string quoted = "option --date: '" + value + "'";
  // The length test has to come first: the indexing and the substr calls after it rely on ten
  // characters.
  if (value.size() != 10 || value[4] != '-' || value[7] != '-' || !AllDigits(value.substr(0, 4)) ||
      !AllDigits(value.substr(5, 2)) || !AllDigits(value.substr(8, 2))) {
    error = quoted + " is not a date written YYYY-MM-DD";
    return false;
  }
  CalendarDay d;
  // The results can be ignored here: each piece is known to be two or four digits, which always
  // parse and fit.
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
  // The month's length depends on the year: 2023-02-29 is refused because February 2023 has 28
  // days, while 2024-02-29 passes.
  const int days = DaysInMonth(d.year, d.month);
  if (d.day < 1 || d.day > days) {
    error = quoted + " is no day of the calendar: " + MonthName(d.month) + " " + std::to_string(d.year) + " has " +
            std::to_string(days) + " days";
    return false;
  }
  out = d;
  return true;
}

// Splits at every comma and keeps empty pieces, so "1,2,3," gives four parts and fails on the
// empty last one instead of passing as three. `out` is untouched on failure.
bool ParseSafeAreaOption(const std::string& value, SafeAreaOption& out, std::string& error) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    // After the last comma `comma` is npos, and the huge count makes substr take the rest of the
    // text.
    parts.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  int numbers[4] = {0, 0, 0, 0};
  bool good = parts.size() == 4;
  // Stops at the first bad part. AllDigits keeps out signs, and ParseNumber keeps out digits too
  // large for an int.
  for (std::size_t i = 0; good && i < 4; ++i) good = AllDigits(parts[i]) && ParseNumber(parts[i], numbers[i]);
  if (!good) {
    error = "option --safe-area: '" + value + "' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)";
    return false;
  }
  // The text's order is top, bottom, left, right, and the struct's fields must be declared in that
  // order for this to fill them correctly.
  out = {numbers[0], numbers[1], numbers[2], numbers[3]};
  return true;
}

// Returns "" when at least one pixel is left each way. With a width of 1080, left 540 and right
// 540 add up to 1080 and are refused; 540 and 539 pass. When both directions fail, the message
// gives left + right.
std::string SafeAreaMisfit(const SafeAreaOption& a, int width, int height) {
  // Summed as long long because two large int insets could overflow an int.
  const bool across = static_cast<long long>(a.left) + a.right >= width;
  const bool down = static_cast<long long>(a.top) + a.bottom >= height;
  if (!across && !down) return "";
  const std::string text = std::to_string(a.top) + "," + std::to_string(a.bottom) + "," + std::to_string(a.left) +
                           "," + std::to_string(a.right);
  return "option --safe-area: '" + text + "' leaves nothing of the " + std::to_string(width) + " x " +
         std::to_string(height) + " screen (" + (across ? "left + right" : "top + bottom") + " is " +
         std::to_string(across ? static_cast<long long>(a.left) + a.right : static_cast<long long>(a.top) + a.bottom) +
         " pixels)";
}

namespace {

// How an option takes its value from the command line.
enum class Takes {
  Nothing,   // a flag: sets `flag`
  Value,     // the next word, which must not be another option: given to `set`
  FileName,  // a value that must not be empty, kept in `file`
};

// One option: what it is called, what it takes, what it sets and how the
// help describes it. The parser, the help and the checks of the files a
// command line names all read this one table.
struct OptionRule {
  std::string_view name = {};
  std::string_view alias = {};      // another spelling ("-h"), or empty
  // Decides which of `set`, `file` and `flag` the row must fill in; TakeOption uses that one
  // without a null check.
  Takes takes = Takes::Nothing;
  std::string_view valueName = {};  // the help's word for the value: "N", "FILE"
  std::string_view help = {};       // its lines in the help, '\n' between them
  // Value: checks the value and takes it; false with `error` set.
  bool (*set)(Options& o, const std::string& value, std::string& error) = nullptr;
  std::string Options::*file = nullptr;  // FileName: where the name goes
  FileUse use = FileUse::Reads;          // FileName: what the run does with the file
  bool Options::*flag = nullptr;         // Nothing: what it turns on
};

// Read as a signed number, so "-1" parses and is then turned down by the range test; 0 is allowed.
bool TakeFrames(Options& o, const std::string& v, std::string& error) {
  std::int64_t n = 0;
  if (!ParseNumber(v, n) || n < 0) {
    error = "option --frames: '" + v + "' is not a whole number of frames (0 or more)";
    return false;
  }
  o.frames = n;
  return true;
}

// Reading into an unsigned type makes "-1" fail in ParseNumber itself, and the full 64-bit range
// is accepted.
bool TakeSeed(Options& o, const std::string& v, std::string& error) {
  std::uint64_t n = 0;
  if (!ParseNumber(v, n)) {
    error = "option --seed: '" + v + "' is not a non-negative whole number";
    return false;
  }
  o.seed = n;
  return true;
}

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not wholly a number. Both limits, 16 and 8192, are themselves allowed.
bool TakeSize(Options& o, const std::string& v, std::string& error) {
  const auto x = v.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
      h < 16 || w > 8192 || h > 8192) {
    error = "option --size: '" + v + "' is not WIDTHxHEIGHT with each between 16 and 8192";
    return false;
  }
  o.width = w;
  o.height = h;
  // Lets a size that was asked for be told apart from the default, even when the numbers are
  // equal.
  o.sizeGiven = true;
  return true;
}

bool TakeLevels(Options& o, const std::string& v, std::string& error) {
  int n = 0;
  if (!ParseNumber(v, n) || n < 1) {
    error = "option --levels: '" + v + "' is not a whole number of levels (1 or more)";
    return false;
  }
  o.levels = n;
  return true;
}

// Parses into a local day first, so a refused date leaves the option as it was.
bool TakeDate(Options& o, const std::string& v, std::string& error) {
  CalendarDay day;
  if (!ParseDateOption(v, day, error)) return false;
  o.date = day;
  return true;
}

bool TakeSafeArea(Options& o, const std::string& v, std::string& error) {
  SafeAreaOption insets;
  if (!ParseSafeAreaOption(v, insets, error)) return false;
  o.safeArea = insets;
  return true;
}

bool TakeDemo(Options& o, const std::string& v, std::string& error) {
  // An empty name has to be refused here, because CombinationError reads an empty `demo` as the
  // option not being given.
  if (v.empty()) {
    error = "option --demo: the name is empty";
    return false;
  }
  o.demo = v;
  return true;
}

// The row order is the order of the help and of NamedFiles, and so also decides which of two
// clashing file options gets blamed. The designated initialisers must keep the order in which
// OptionRule declares its fields.
const OptionRule kOptions[] = {
    {.name = "--headless", .takes = Takes::Nothing,
     .help = "run without a window or GL (virtual 1080 x 1920 screen)", .flag = &Options::headless},
    {.name = "--frames", .takes = Takes::Value, .valueName = "N",
     .help = "end the run after N frames (N >= 0; headless and\n"
             "screenshot runs default to 600, a window runs until closed,\n"
             "a headless --autoplay run until its level ends)",
     .set = TakeFrames},
    {.name = "--seed", .takes = Takes::Value, .valueName = "N",
     .help = "seed the shared random generator (default 1 without a window;\n"
             "a replay takes the seed it was recorded with)",
     .set = TakeSeed},
    {.name = "--prefs", .takes = Takes::FileName, .valueName = "FILE", .help = "use FILE as the preference store",
     .file = &Options::prefsPath, .use = FileUse::ReadsAndWrites},
    {.name = "--screenshot", .takes = Takes::FileName, .valueName = "FILE",
     .help = "draw offscreen and save a PNG of the last frame", .file = &Options::screenshotPath,
     .use = FileUse::Writes},
    {.name = "--size", .takes = Takes::Value, .valueName = "WxH",
     .help = "window or screenshot size in pixels (default 540x960);\n"
             "with --headless, the virtual screen size",
     .set = TakeSize},
    {.name = "--gles", .takes = Takes::Nothing,
     .help = "draw with OpenGL ES 3.0, as the phone does (window or screenshot)", .flag = &Options::gles},
    {.name = "--level", .takes = Takes::FileName, .valueName = "FILE",
     .help = "play this level file (assets/levels/*.json format)", .file = &Options::levelPath,
     .use = FileUse::Reads},
    {.name = "--enemy", .takes = Takes::Nothing,
     .help = "the two-chain mode: a second chain races yours\n"
             "(it steers with the arrow keys)",
     .flag = &Options::enemy},
    {.name = "--autoplay", .takes = Takes::Nothing, .help = "the bot steers your chain", .flag = &Options::autoplay},
    {.name = "--levels", .takes = Takes::Value, .valueName = "N",
     .help = "with --autoplay: the bot plays N levels in a row (going on\n"
             "through the screens' buttons), then the run ends",
     .set = TakeLevels},
    {.name = "--report", .takes = Takes::FileName, .valueName = "FILE",
     .help = "write what happened as JSON lines (docs/inputs.md)", .file = &Options::reportPath,
     .use = FileUse::Writes},
    {.name = "--input", .takes = Takes::FileName, .valueName = "FILE",
     .help = "replay the timed inputs in FILE (docs/inputs.md)", .file = &Options::inputPath,
     .use = FileUse::Reads},
    {.name = "--record", .takes = Takes::FileName, .valueName = "FILE",
     .help = "record the inputs the run takes into FILE", .file = &Options::recordPath, .use = FileUse::Writes},
    {.name = "--date", .takes = Takes::Value, .valueName = "YYYY-MM-DD",
     .help = "the device's calendar day for the run (default: today)", .set = TakeDate},
    {.name = "--touch", .takes = Takes::Nothing,
     .help = "run as a phone does: the mouse is a finger (no hover),\n"
             "keys and gamepads steer nothing; Enter, Space and\n"
             "Escape still work",
     .flag = &Options::touch},
    {.name = "--safe-area", .takes = Takes::Value, .valueName = "T,B,L,R",
     .help = "pixels kept clear at the top, bottom, left and right\n"
             "(a phone's notch and home bar); the menus stay inside",
     .set = TakeSafeArea},
    {.name = "--showcase", .takes = Takes::Nothing, .help = "run the engine showcase instead of the game",
     .flag = &Options::showcase},
    {.name = "--demo", .takes = Takes::Value, .valueName = "NAME",
     .help = "run the demo scene NAME instead of the game", .set = TakeDemo},
    {.name = "--help", .alias = "-h", .takes = Takes::Nothing, .help = "show this text", .flag = &Options::help},
};

constexpr std::size_t kHelpColumn = 21;  // where an option's description starts

// The pointer refers to the static table, so it stays valid and also identifies the option: "-h"
// and "--help" give the same one.
const OptionRule* FindOption(std::string_view word) {
  for (const OptionRule& rule : kOptions) {
    // Without the test for an empty alias, an empty word on the command line would match the first
    // row that has no alias.
    if (word == rule.name || (!rule.alias.empty() && word == rule.alias)) return &rule;
  }
  return nullptr;
}

// Takes the option `given` (a spelling of `rule`) at args[i] and its value, if
// it has one; false with `error` set.
bool TakeOption(const OptionRule& rule, const std::string& given, const std::vector<std::string>& args,
                std::size_t& i, Options& o, std::string& error) {
  if (rule.takes == Takes::Nothing) {
    o.*rule.flag = true;
    return true;
  }
  // Only a leading "--" marks the next word as an option, so "--frames -5" reaches TakeFrames and
  // gets its more exact message, while "--seed --gles" is a missing value.
  if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
    error = "option " + given + ": missing value";
    return false;
  }
  // Moves the caller's index onto the value, so that ParseOptions goes on with the word after it.
  const std::string& value = args[++i];
  if (rule.takes == Takes::Value) return rule.set(o, value, error);
  // NamedFiles takes an empty path to mean the option was not given, so an empty name must not be
  // stored.
  if (value.empty()) {
    error = "option " + given + ": the file name is empty";
    return false;
  }
  o.*rule.file = value;
  return true;
}

// The options that only make sense together (or apart), once all are read.
std::string CombinationError(const Options& o) {
  // Runs on the finished Options, so the order of the words does not matter: "--levels 3
  // --autoplay" is as good as the reverse.
  if (o.levels && !o.autoplay) return "option --levels: the bot plays the levels, so it needs --autoplay";
  if (o.showcase && !o.demo.empty()) {
    return "option --demo: runs instead of the game, as --showcase does; give one of them";
  }
  if ((o.showcase || !o.demo.empty()) && !GameOnlyOption(o).empty()) {
    return "option " + GameOnlyOption(o) + ": plays the game, so it cannot go with " +
           (o.showcase ? std::string("--showcase") : std::string("--demo"));
  }
  return "";
}

}  // namespace

// Builds the option list from the table: each row's name and value word, padded to the help
// column, then its description.
std::string HelpText() {
  std::string text =
      "Usage: swaystack [options]\n"
      "Opens a window and plays the game.\n";
  for (const OptionRule& rule : kOptions) {
    std::string line = "  " + std::string(rule.name);
    if (!rule.valueName.empty()) line += " " + std::string(rule.valueName);
    // Keeps at least two spaces before the description. "  --gles" is 8 characters and gets 13
    // spaces to reach column 21; "  --safe-area T,B,L,R" is already 21 long, so it gets two and
    // its text starts further right.
    line.append(line.size() + 2 > kHelpColumn ? 2 : kHelpColumn - line.size(), ' ');
    std::string_view help = rule.help;
    // The first line of the description follows the name; after each '\n' the prefix becomes
    // blanks, so the following lines start at the help column.
    for (;;) {
      const std::size_t end = help.find('\n');
      text += line + std::string(help.substr(0, end)) + "\n";
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      line.assign(kHelpColumn, ' ');
    }
  }
  return text +
         "Steering: touch or drag the joystick; the arrow keys, WASD or a gamepad's\n"
         "left stick lean it the same way. Enter or Space presses the screen's main\n"
         "button; Escape is the phone's back key (the menus decide what it does).\n"
         "Leaving the window pauses the game; coming back resumes it. Close the\n"
         "window to quit.\n";
}

// On an error the options read before it are still in the result, so `error` must be looked at
// before they are used.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  std::vector<const OptionRule*> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionRule* rule = FindOption(a);
    if (rule == nullptr) {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
    // A second value would silently win over the first; say so instead.
    if (std::find(given.begin(), given.end(), rule) != given.end()) {
      // Rules are compared by their address in the table, so an option and its alias count as the
      // same one; this applies to flags too.
      r.error = "option " + a + ": given twice; give it once";
      return r;
    }
    given.push_back(rule);
    if (!TakeOption(*rule, a, args, i, r.options, r.error)) return r;
  }
  // Reached only when every word was taken; an empty string here means the command line is
  // accepted.
  r.error = CombinationError(r.options);
  return r;
}

// Lists the file options that have a path, in table order, each with what the run does with the
// file. CheckNamedFiles works from this list, so a row with `file` set is checked without further
// code.
std::vector<NamedFile> NamedFiles(const Options& options) {
  std::vector<NamedFile> files;
  for (const OptionRule& rule : kOptions) {
    if (rule.file != nullptr && !(options.*rule.file).empty()) files.push_back({rule.name, options.*rule.file, rule.use});
  }
  return files;
}

}  // namespace app
