#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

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
  // Files of the run: the report of what happened (JSON lines), a script of
  // timed inputs to replay, and where to record the inputs the run took.
  std::string reportPath;
  std::string inputPath;
  std::string recordPath;
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
