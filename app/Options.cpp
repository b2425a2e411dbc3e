#include "app/Options.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string HelpText() {
  return "Usage: swaystack [options]\n"
         "Opens a window and runs the engine showcase (the game is on its way).\n"
         "  --headless         run without a window or GL (virtual 1080 x 1920 screen)\n"
         "  --frames N         end the run after N frames (N >= 0; headless and\n"
         "                     screenshot runs default to 600, a window runs until closed)\n"
         "  --seed N           seed the shared random generator (default 1 without a window)\n"
         "  --prefs FILE       use FILE as the preference store\n"
         "  --screenshot FILE  draw offscreen and save a PNG of the last frame\n"
         "  --size WxH         window or screenshot size in pixels (default 540x960);\n"
         "                     with --headless, the virtual screen size\n"
         "  --demo NAME        run the demo scene NAME instead of the showcase\n"
         "  --help             show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option " + a + ": missing value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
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
    } else if (a == "--prefs" || a == "--screenshot") {
      std::string& path = a == "--prefs" ? o.prefsPath : o.screenshotPath;
      if (!value(path)) return r;
      // Empty would silently mean "the default store" or "no picture".
      if (path.empty()) {
        r.error = "option " + a + ": the file name is empty";
        return r;
      }
    } else if (a == "--demo") {
      if (!value(o.demo)) return r;
      if (o.demo.empty()) {
        r.error = "option --demo: the name is empty";
        return r;
      }
    } else if (a == "--size") {
      if (!value(v)) return r;
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        r.error = "option --size: '" + v + "' is not WIDTHxHEIGHT with each between 16 and 8192";
        return r;
      }
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else {
      r.error = "unknown option '" + a + "' (see --help)";
      return r;
    }
  }
  return r;
}

}  // namespace app
