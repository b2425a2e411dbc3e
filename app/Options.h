#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A day of the calendar, as --date gives it.
struct CalendarDay {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to the month's length
  bool operator==(const CalendarDay&) const = default;
};

// Pixels kept clear along each edge, as --safe-area gives them.
struct SafeAreaOption {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool operator==(const SafeAreaOption&) const = default;
};

// The option's value read as YYYY-MM-DD (a real day: 2024-02-29 is one,
// 2023-02-29 is not); on failure, `error` names the option, the value and
// the problem.
bool ParseDateOption(const std::string& value, CalendarDay& out, std::string& error);
// "TOP,BOTTOM,LEFT,RIGHT", four whole numbers of pixels, 0 or more.
bool ParseSafeAreaOption(const std::string& value, SafeAreaOption& out, std::string& error);
// The line that refuses insets leaving nothing of a screen of this size, or empty.
std::string SafeAreaMisfit(const SafeAreaOption& insets, int widthPixels, int heightPixels);

// The game binary's command line. Parsing never exits or throws: bad input
// comes back as one error line naming the option and the problem.
struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;  // end the run after this many frames
  std::optional<std::uint64_t> seed;
  std::string prefsPath;       // empty: the default store in the user data folder
  std::string screenshotPath;  // draw offscreen and save a PNG at the end
  int width = 540;             // window size in pixels (portrait by default)
  int height = 960;
  bool sizeGiven = false;      // --size was on the command line (headless runs then use it)
  bool gles = false;           // draw with OpenGL ES 3.0, as the phone does
  // The scene: the game unless --showcase or --demo NAME (the host checks the name).
  bool showcase = false;
  std::string demo;
  // The game's choices.
  std::string levelPath;  // play this one level file instead of the levels in order
  bool enemy = false;     // the two-chain mode: a second chain races the player's
  bool autoplay = false;  // the bot steers player 1
  std::optional<int> levels;  // with --autoplay: play this many levels in a row, then end
  // Files of the run: the report of what happened (JSON lines), a script of
  // timed inputs to replay, and where to record the inputs the run took.
  std::string reportPath;
  std::string inputPath;
  std::string recordPath;
  // The device: its calendar day for the run (none: the machine's clock),
  // and the phone's ways: touch only, and the edges kept clear.
  std::optional<CalendarDay> date;
  bool touch = false;
  std::optional<SafeAreaOption> safeArea;
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

// Every option once: a second --frames (or any other) is refused.
ParseResult ParseOptions(const std::vector<std::string>& args);
// Produced from the same table of options as the parser.
std::string HelpText();

// What a run does with a file an option names.
enum class FileUse {
  Reads,           // --level, --input
  Writes,          // --report, --record, --screenshot: replaced whole at the end
  ReadsAndWrites,  // --prefs: the store, judged by the store itself
};

struct NamedFile {
  std::string_view option;  // "--report"
  std::string path;
  FileUse use;
};

// The files the command line names, in the order of the help.
std::vector<NamedFile> NamedFiles(const Options& options);

}  // namespace app
