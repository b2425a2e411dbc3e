// End to end: the desktop binary run the way a person or a script runs it,
// headless and with --screenshot, checked by what it prints and writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/PngReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

using RunResult = test_support::ChildResult;

class HostTest : public ::testing::Test {
 protected:
  // Runs the binary with its user data folder inside the test's own folder.
  // Runs that draw load Mesa, which keeps allocations past exit and unloads
  // before LeakSanitizer looks, so their leaks cannot be told from ours: a
  // sanitizer build checks them with leak detection off (the render tests
  // check the drawing code's own leaks in process, with Mesa pinned).
  RunResult Swaystack(const std::string& args) const {
    const bool draws = args.find("--screenshot") != std::string::npos;
    const std::string command = std::string(draws ? "ASAN_OPTIONS=detect_leaks=0 " : "") + "XDG_DATA_HOME='" +
                                folder + "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(SWAYSTACK_BINARY) + "' " + args;
    return Capture(command);
  }
  // The same in a real window on a virtual X display (it draws: see above).
  RunResult SwaystackInWindow(const std::string& args) const {
    return Capture("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" + folder +
                   "/data' SDL_AUDIODRIVER=dummy xvfb-run -a '" + std::string(SWAYSTACK_BINARY) + "' " + args);
  }
  // Standard error joins standard output.
  static RunResult Capture(const std::string& command) { return test_support::RunCommand(command); }
  std::string Prefs() const { return "--prefs '" + folder + "/prefs.sqlite3'"; }

  // Runs the binary as a direct child (no shell), standard output and error
  // apart, with extra environment and optionally a largest file size it may
  // write (RLIMIT_FSIZE: a write past it fails with EFBIG, as on a full disk).
  struct ChildRun {
    int code = -1;
    std::string out;
    std::string err;
    long peakKilobytes = 0;  // the child's peak resident memory
  };
  ChildRun Child(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                 rlim_t largestFile = RLIM_INFINITY) const {
    std::vector<std::string> environment{"XDG_DATA_HOME=" + folder + "/data", "XDG_CACHE_HOME=" + folder + "/cache",
                                         "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                         "ASAN_OPTIONS=detect_leaks=0"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('=') + 1);
      const auto overridden = [&](const std::string& e) { return e.rfind(name, 0) == 0; };
      if (std::none_of(environment.begin(), environment.end(), overridden) &&
          std::none_of(env.begin(), env.end(), overridden)) {
        environment.push_back(text);
      }
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<std::string> argStrings{SWAYSTACK_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string outPath = folder + "/child.out", errPath = folder + "/child.err";
    ChildRun run;
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing the run
      const rlimit limit{largestFile, largestFile};
      setrlimit(RLIMIT_FSIZE, &limit);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return run;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

  test_support::TemporaryFolder scratch;
  const std::string folder = scratch.path();
};

TEST_F(HostTest, AHeadlessRunSaysWhatItDidAndInstallsTheStores) {
  const RunResult run = Swaystack("--showcase --headless --frames 240 --seed 5 " + Prefs());
  EXPECT_EQ(run.code, 0) << run.output;
  const std::regex line(
      "swaystack: headless run, 240 frames \\(2\\.000 s of game time at 120 fps\\), seed 5, 1080 x 1920 screen: "
      "engine showcase with [0-9]+ objects, 1 sound played, nothing drawn\n");
  EXPECT_TRUE(std::regex_match(run.output, line)) << run.output;
  EXPECT_TRUE(fs::exists(folder + "/prefs.sqlite3"));
  bool logged = false;
  for (const auto& entry : fs::recursive_directory_iterator(folder + "/data")) {
    logged = logged || entry.path().filename() == "swaystack.log";
  }
  EXPECT_TRUE(logged) << "the log file goes to the user data folder";
}

TEST_F(HostTest, HeadlessRunsTakeTheVirtualScreenSizeAndFrameCountAsked) {
  const struct {
    std::string args;
    std::string expected;
  } cases[] = {
      {"--showcase --headless --frames 12", "12 frames (0.100 s of game time at 120 fps), seed 1, 1080 x 1920 screen"},
      {"--showcase --headless --frames 0 --size 720x1280", "0 frames (0.000 s of game time at 120 fps), seed 1, 720 x 1280 screen"},
  };
  for (const auto& c : cases) {
    const RunResult run = Swaystack(c.args + " " + Prefs());
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("0 sounds played, nothing drawn"), std::string::npos) << run.output;
  }
}

TEST_F(HostTest, HeadlessNeedsNoVideoAndNoDisplayFallsBackToHeadless) {
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" + folder + "/data' ";
  const std::string binary = "'" + std::string(SWAYSTACK_BINARY) + "' ";
  // A video driver that cannot exist: a headless run never asks for one.
  RunResult run = Capture(env + "SDL_VIDEODRIVER=nonexistent " + binary + "--showcase --headless --frames 5 " + Prefs());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output.rfind("swaystack: headless run, 5 frames", 0), 0u) << run.output;
  // Asked for a window where there is no display, it says so and runs headless.
  run = Capture(env + binary + "--showcase --frames 5 " + Prefs());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("Host: no window could be opened; running headless instead"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("swaystack: headless run, 5 frames"), std::string::npos) << run.output;
}

// On desktop GL and, with --gles, on OpenGL ES 3.0 as the phone draws.
TEST_F(HostTest, AScreenshotRunWritesTheLastFrameAsAPng) {
  for (const std::string api : {"", "--gles "}) {
    SCOPED_TRACE(api);
    const std::string picture = folder + "/shot.png";
    const RunResult run = Swaystack(api + "--showcase --screenshot '" + picture + "' --frames 96 " + Prefs());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("swaystack: screenshot run, 96 frames (0.800 s of game time at 120 fps), seed 1, "
                              "540 x 960 screen"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("draw calls in the last frame, picture written to " + picture), std::string::npos)
        << run.output;
    const engine::Image shot = engine::PngReader::Read(picture);
    ASSERT_EQ(shot.Width(), 540);
    ASSERT_EQ(shot.Height(), 960);
    // The same frame as the golden test's reference, within its tolerance.
    const engine::Image golden = engine::PngReader::Read(SWAYSTACK_GOLDEN_PICTURE);
    ASSERT_EQ(golden.Width(), 540);
    int differing = 0;
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 540; ++x) {
        const engine::Color32 a = shot.At(x, y), b = golden.At(x, y);
        differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24 ? 1 : 0;
      }
    }
    EXPECT_LE(differing, 540 * 960 / 200);
  }
}

// As a phone plays: touch only, drawn with OpenGL ES 3.0 every frame, the bot's
// finger the only input; the first level is played to its end.
TEST_F(HostTest, APhoneRunOfTheFirstLevelPlaysItToTheEnd) {
  const std::string report = folder + "/phone.jsonl";
  const RunResult run =
      Swaystack("--autoplay --touch --gles --screenshot '" + folder + "/phone.png' --size 180x320 --frames 3600 " +
                "--level '" SWAYSTACK_SOURCE_DIR "/assets/levels/01-first-steps.json' --report '" + report + "' " +
                Prefs());
  ASSERT_EQ(run.code, 0) << run.output;
  std::ifstream in(report);
  const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t end = lines.find("\"type\":\"level_end\"");
  ASSERT_NE(end, std::string::npos) << lines.substr(0, 2000);
  const std::string endLine = lines.substr(end, lines.find('\n', end) - end);
  EXPECT_NE(endLine.find("\"result\":\"completed\""), std::string::npos) << endLine;
}

TEST_F(HostTest, AScreenshotRunTakesItsSizeAndRefusesToSaveNothing) {
  const std::string picture = folder + "/small.png";
  RunResult run = Swaystack("--headless --screenshot '" + picture + "' --frames 3 --size 270x480 " + Prefs());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("Host: --screenshot draws offscreen even in a headless run"), std::string::npos);
  const engine::Image shot = engine::PngReader::Read(picture);
  EXPECT_EQ(shot.Width(), 270);
  EXPECT_EQ(shot.Height(), 480);
  run = Swaystack("--screenshot '" + folder + "/none.png' --frames 0 " + Prefs());
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("Host: no frame was drawn, so no picture was written (--frames 0?)"), std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(folder + "/none.png"));
}

// What a screenshot run cannot do it must say, on one line, with exit code 1
// (2 for a target refused before the run starts), and leave the picture
// already there byte for byte as it was.
TEST_F(HostTest, AScreenshotThatCannotBeWrittenFailsWithOneLineAndKeepsTheOldPicture) {
  const std::string previous = ReadFile(SWAYSTACK_GOLDEN_PICTURE);
  ASSERT_GT(previous.size(), 32768u);
  fs::create_directory(folder + "/shots");
  std::ofstream(folder + "/plain") << "a file, not a folder";
  const std::string shot = folder + "/shots/shot.png";
  const std::string prefs = folder + "/prefs.sqlite3";
  const struct {
    std::string target;
    std::vector<std::string> env;
    rlim_t largestFile;
    int code;
    std::string line;  // how the one line starts
  } cases[] = {
      {"/dev/full", {}, RLIM_INFINITY, 2,
       "swaystack: option --screenshot: '/dev/full' cannot be written: it is not a regular file but a character "
       "device\n"},
      // A disk with room for the preferences (64 KiB at most) and the log,
      // but not for the picture (about 150 KiB at this size).
      {shot, {"MESA_SHADER_CACHE_DISABLE=true"}, 96 * 1024, 1,
       "WritePng: cannot write '" + shot + "' (File too large)"},
      {folder + "/plain/shot.png", {}, RLIM_INFINITY, 2,
       "swaystack: option --screenshot: '" + folder + "/plain/shot.png' cannot be written: its folder '" + folder +
           "/plain' is not a folder\n"},
      {shot, {"SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so"}, RLIM_INFINITY, 1,
       "Host: --screenshot '" + shot + "' needs OpenGL, but no OpenGL 3.3 core context ("},
  };
  for (const auto& c : cases) {
    std::ofstream(shot, std::ios::binary | std::ios::trunc) << previous;
    const ChildRun run = Child({"--showcase", "--screenshot", c.target, "--frames", "5", "--size", "1080x1920", "--prefs", prefs},
                               c.env, c.largestFile);
    EXPECT_EQ(run.code, c.code) << c.target << "\n" << run.err;
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind(c.line, 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("picture written"), std::string::npos) << run.out;
    EXPECT_TRUE(ReadFile(shot) == previous) << c.target << ": the previous picture was touched";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder + "/shots")) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"shot.png"}) << c.target << ": no temporary file stays behind";
  }
  // Where a person can write-protect a folder, that is refused the same way.
  if (geteuid() != 0) {
    fs::permissions(folder + "/shots", fs::perms::owner_read | fs::perms::owner_exec);
    const ChildRun run = Child({"--showcase", "--screenshot", shot, "--frames", "5", "--prefs", prefs});
    fs::permissions(folder + "/shots", fs::perms::owner_all);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
    EXPECT_TRUE(ReadFile(shot) == previous);
  }
}

// Offscreen frames are never presented, so unless the device hands each one
// to the driver, Mesa queues them all and a long run grows without bound.
TEST_F(HostTest, ALongScreenshotRunNeedsNoMoreMemoryThanAShortOne) {
  const auto peak = [&](const char* frames) {
    const ChildRun run = Child({"--showcase", "--screenshot", folder + "/small.png", "--frames", frames, "--size", "16x16",
                                "--prefs", folder + "/prefs.sqlite3"});
    EXPECT_EQ(run.code, 0) << run.err;
    return run.peakKilobytes;
  };
  const long shortRun = peak("100");
  const long longRun = peak("1000");
  RecordProperty("peak_kilobytes_100_frames", std::to_string(shortRun));
  RecordProperty("peak_kilobytes_1000_frames", std::to_string(longRun));
  EXPECT_GT(shortRun, 0);
  EXPECT_LE(static_cast<double>(longRun), 1.5 * static_cast<double>(shortRun))
      << "peak memory: " << shortRun << " KB after 100 frames, " << longRun << " KB after 1000";
}

TEST_F(HostTest, AWindowRunDrawsItsFramesAndClosesCleanly) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const RunResult run = SwaystackInWindow("--frames 30 " + Prefs());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("Host: window closed after 30 frames"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("swaystack: headless run"), std::string::npos) << "it found the display: " << run.output;
}

// The falling-body demo: a box dropped 5 m onto a floor lands after about
// sqrt(2 x 5 / 9.81) = 1.01 s and has been still for most of the second after.
TEST_F(HostTest, AHeadlessDemoRunSaysHowFarTheBoxFellAndThatItCameToRest) {
  const RunResult run = Swaystack("--headless --demo falling-body --frames 240 " + Prefs());
  ASSERT_EQ(run.code, 0) << run.output;
  const std::regex report(
      "swaystack: headless run, 240 frames \\(2\\.000 s of game time at 120 fps\\), seed 1, 1080 x 1920 screen: "
      "demo falling-body with [0-9]+ objects, 0 sounds played, nothing drawn\n"
      "falling-body: the box fell ([0-9.]+) m onto the floor in ([0-9.]+) s and came to rest \\(still for ([0-9.]+) s\\)\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(run.output, m, report)) << run.output;
  EXPECT_NEAR(std::stod(m[1]), 5.0, 0.02) << "the drop height, less at most a sliver of sinking in";
  EXPECT_NEAR(std::stod(m[2]), 1.01, 0.03);
  EXPECT_GT(std::stod(m[3]), 0.5);
}

TEST_F(HostTest, ADemoThatDoesNotExistIsRefusedWithTheNamesThereAre) {
  const RunResult run = Swaystack("--headless --demo flying-pig " + Prefs());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output,
            "swaystack: no demo named 'flying-pig' (demos: falling-body, reference, joystick, tween-curve, chain)\n");
}

TEST_F(HostTest, HelpListsEveryOptionAndBadOptionsAreRefused) {
  const RunResult help = Swaystack("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--headless", "--frames N", "--seed N", "--prefs FILE", "--screenshot FILE", "--size WxH",
                             "--gles", "--level FILE", "--enemy", "--autoplay", "--report FILE", "--input FILE",
                             "--record FILE", "--showcase", "--demo NAME", "--date YYYY-MM-DD", "--touch",
                             "--safe-area T,B,L,R", "--help", "  falling-body: "}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const RunResult bad = Swaystack("--fast");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.output, "swaystack: unknown option '--fast' (see --help)\n");
  for (const char* option : {"--screenshot", "--prefs"}) {
    const RunResult empty = Swaystack(std::string(option) + " '' --frames 1");
    EXPECT_EQ(empty.code, 2) << option;
    EXPECT_EQ(empty.output, "swaystack: option " + std::string(option) + ": the file name is empty\n");
  }
  const RunResult mixed = Swaystack("--showcase --level a.json");
  EXPECT_EQ(mixed.code, 2);
  EXPECT_EQ(mixed.output, "swaystack: option --level: plays the game, so it cannot go with --showcase\n");
}

// A bad --date or --safe-area stops the run before anything is stored:
// status 2 and one line naming the option, the value and the problem.
TEST_F(HostTest, ABadDateOrSafeAreaIsRefusedWithOneLineAndNothingStored) {
  const std::string prefs = folder + "/prefs.sqlite3";
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--date", "2024/03/07"}, "swaystack: option --date: '2024/03/07' is not a date written YYYY-MM-DD\n"},
      {{"--date", "2024-13-07"}, "swaystack: option --date: '2024-13-07' has month 13; months run from 01 to 12\n"},
      {{"--date", "2023-02-29"},
       "swaystack: option --date: '2023-02-29' is no day of the calendar: February 2023 has 28 days\n"},
      {{"--date", ""}, "swaystack: option --date: '' is not a date written YYYY-MM-DD\n"},
      {{"--safe-area", "10,20,30"},
       "swaystack: option --safe-area: '10,20,30' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or "
       "more)\n"},
      {{"--safe-area", "1000,920,0,0"},
       "swaystack: option --safe-area: '1000,920,0,0' leaves nothing of the 1080 x 1920 screen (top + bottom is 1920 "
       "pixels)\n"},
      {{"--safe-area", "0,0,200,200", "--size", "400x800"},
       "swaystack: option --safe-area: '0,0,200,200' leaves nothing of the 400 x 800 screen (left + right is 400 "
       "pixels)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "3", "--prefs", prefs};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildRun run = Child(args);
    EXPECT_EQ(run.code, 2) << c.line;
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(prefs)) << c.line << ": nothing was stored";
  }
}

// The phone's ways run headless too: a date, touch only, insets that fit.
// Escape, the back key, ends nothing: the run goes on to its last frame.
TEST_F(HostTest, EscapeDoesNotEndTheGameAndThePhoneOptionsRun) {
  const std::string script = folder + "/back.txt";
  std::ofstream(script) << "frame 5 keydown Escape\nframe 6 keyup Escape\nframe 20 keydown Escape\nframe 21 keyup Escape\n";
  const RunResult run = Swaystack("--headless --frames 60 --date 2024-02-29 --touch --safe-area 88,68,0,0 --input '" +
                                  script + "' " + Prefs());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("swaystack: headless run, 60 frames"), std::string::npos) << run.output;
}

TEST_F(HostTest, APrefsPathThatIsNoStoreIsRefusedAndLeftAsItIs) {
  fs::create_directory(folder + "/saves");
  std::FILE* inside = std::fopen((folder + "/saves/slot1").c_str(), "w");
  ASSERT_NE(inside, nullptr);
  std::fputs("a save", inside);
  std::fclose(inside);
  std::FILE* readme = std::fopen((folder + "/README.md").c_str(), "w");
  ASSERT_NE(readme, nullptr);
  std::fputs("# Notes\n", readme);
  std::fclose(readme);
  fs::permissions(folder + "/README.md", fs::perms(0644));
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {folder + "/saves", "is a directory"},
      {folder + "/README.md", "is not an SQLite database"},
  };
  for (const auto& c : cases) {
    const RunResult run = Swaystack("--headless --frames 1 --prefs '" + c.path + "'");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_EQ(run.output, "swaystack: --prefs \"" + c.path + "\": " + c.problem +
                              "; refused, the file is left as it is\n");
  }
  EXPECT_EQ(fs::directory_iterator(folder + "/saves")->path().filename(), "slot1");
  EXPECT_EQ(fs::file_size(folder + "/saves/slot1"), 6u);
  EXPECT_EQ(fs::file_size(folder + "/README.md"), 8u);
  EXPECT_EQ(fs::status(folder + "/README.md").permissions(), fs::perms(0644)) << "never narrowed before it is judged";
  const RunResult empty = Swaystack("--headless --frames 1 --prefs ''");
  EXPECT_EQ(empty.code, 2);
  EXPECT_EQ(empty.output, "swaystack: option --prefs: the file name is empty\n");
}

// Two taps on the showcase's button, a drag on its joystick and keys that
// lean it, with a gamepad's stick after them.
constexpr const char* kScript =
    "# taps, a drag and keys\n"
    "frame 10 press 0 870 680\n"
    "frame 11 release 0\n"
    "frame 20 press 1 540 300\n"
    "frame 21 move 1 600.5 350\n"
    "frame 40 release 1 600 350\n"
    "frame 50 keydown LeftArrow\n"
    "frame 80 keydown W\n"
    "frame 90 keyup LeftArrow\n"
    "frame 100 keyup W\n"
    "frame 110 press 0 870 680\n"
    "frame 110 release 0\n"
    "frame 120 pad 0 0.5 -0.25\n"
    "frame 150 pad 0 0 0\n";

// A run that plays a script and records what it took, then a replay of the
// recording with the same seed: the same report byte for byte, the same
// recording, the same line of what happened. The taps reach the button
// through the user interface: its clicks are the sounds played.
TEST_F(HostTest, ARecordedRunAndItsReplayGiveTheSameReport) {
  const std::string script = folder + "/script.txt";
  std::ofstream(script) << kScript;
  for (const std::string scene : {"--showcase", ""}) {
    const std::string run = scene + " --headless --frames 200 --seed 9 " + Prefs();
    const RunResult first = Swaystack(run + " --input '" + script + "' --record '" + folder + "/rec1.txt' --report '" +
                                      folder + "/report1.json'");
    ASSERT_EQ(first.code, 0) << first.output;
    const RunResult second = Swaystack(run + " --input '" + folder + "/rec1.txt' --record '" + folder +
                                       "/rec2.txt' --report '" + folder + "/report2.json'");
    ASSERT_EQ(second.code, 0) << second.output;
    const std::string report = test_support::ReadFile(folder + "/report1.json");
    const std::string recording = test_support::ReadFile(folder + "/rec1.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(test_support::ReadFile(folder + "/report2.json"), report) << scene;
    EXPECT_EQ(test_support::ReadFile(folder + "/rec2.txt"), recording) << scene;
    EXPECT_EQ(second.output, first.output) << scene;
    EXPECT_NE(report.find("\"frames\":200,\"inputs\":13}\n"), std::string::npos) << report;
    EXPECT_NE(recording.find("seed 9\nframe 10 press 0 870 680\nframe 11 release 0 870 680\n"), std::string::npos)
        << recording;
    if (scene == "--showcase") {
      EXPECT_NE(first.output.find("3 sounds played"), std::string::npos)
          << "the showcase's opening sound and two clicks: " << first.output;
    }
  }
  // A recording carries its seed: replayed without --seed, it runs with it.
  const RunResult seeded = Swaystack("--showcase --headless --frames 5 --input '" + folder + "/rec1.txt' " + Prefs());
  EXPECT_NE(seeded.output.find("seed 9, 1080 x 1920"), std::string::npos) << seeded.output;
}

TEST_F(HostTest, AReportEndsWithItsSummaryAndOneThatCannotBeWrittenFailsTheRun) {
  const std::string report = folder + "/report.json";
  RunResult run = Swaystack("--showcase --headless --frames 30 --report '" + report + "' " + Prefs());
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(test_support::ReadFile(report),
            "{\"type\":\"summary\",\"level\":null,\"result\":\"unfinished\",\"links\":null,\"seconds\":0.2500,"
            "\"frames\":30,\"inputs\":0}\n");
  // Refused before the run starts: status 2, and the folder untouched.
  fs::create_directory(folder + "/taken");
  run = Swaystack("--showcase --headless --frames 3 --report '" + folder + "/taken' " + Prefs());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: option --report: '" + folder + "/taken' cannot be written: it is a folder\n");
  EXPECT_TRUE(fs::is_empty(folder + "/taken"));
  run = Swaystack("--showcase --headless --frames 3 --record '" + folder + "/no/such/folder.txt' " + Prefs());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: option --record: '" + folder + "/no/such/folder.txt' cannot be written: its folder '" +
                            folder + "/no/such' does not exist\n");
  // Failing when it is written, at the end: status 1. A disk with room for
  // the preferences and the log (64 KiB at most) but not for a recording of
  // 9000 key presses.
  std::string script;
  for (int frame = 1; frame <= 3000; ++frame) {
    for (const char* key : {"A", "B", "C"}) {
      script += "frame " + std::to_string(frame) + " keydown " + key + "\nframe " + std::to_string(frame) + " keyup " +
                key + "\n";
    }
  }
  std::ofstream(folder + "/keys.txt") << script;
  const std::string recording = folder + "/keys-again.txt";
  std::ofstream(recording) << "the old recording\n";
  const ChildRun full = Child({"--showcase", "--headless", "--frames", "3000", "--input", folder + "/keys.txt",
                               "--record", recording, "--prefs", folder + "/prefs.sqlite3"},
                              {}, 64 * 1024);
  EXPECT_EQ(full.code, 1) << full.err;
  EXPECT_EQ(full.err, "swaystack: --record " + recording + ": cannot be written: File too large\n");
  EXPECT_EQ(test_support::ReadFile(recording), "the old recording\n");
}

// The files a command line names are looked at before anything runs: a
// folder that is a file would otherwise be found after every level was
// played, and a report over the store destroys the store.
TEST_F(HostTest, TheFilesOfARunAreCheckedBeforeItStarts) {
  std::ofstream(folder + "/notes") << "a file, not a folder";
  RunResult run = Swaystack("--headless --autoplay --levels 10 --report '" + folder + "/notes/x.json' " + Prefs());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: option --report: '" + folder + "/notes/x.json' cannot be written: its folder '" +
                            folder + "/notes' is not a folder\n");
  EXPECT_FALSE(fs::exists(folder + "/prefs.sqlite3")) << "nothing ran";

  ASSERT_EQ(Swaystack("--showcase --headless --frames 3 " + Prefs()).code, 0);
  const std::string store = ReadFile(folder + "/prefs.sqlite3");
  ASSERT_FALSE(store.empty());
  fs::create_symlink(folder + "/prefs.sqlite3", folder + "/store-link");
  const struct {
    std::string args;
    std::string line;
  } cases[] = {
      {Prefs() + " --report '" + folder + "/prefs.sqlite3'",
       "swaystack: option --report: '" + folder + "/prefs.sqlite3' is the same file as --prefs '" + folder +
           "/prefs.sqlite3'\n"},
      {Prefs() + " --record '" + folder + "/.//prefs.sqlite3'",
       "swaystack: option --record: '" + folder + "/.//prefs.sqlite3' is the same file as --prefs '" + folder +
           "/prefs.sqlite3'\n"},
      {"--input '" + folder + "/store-link' " + Prefs(),
       "swaystack: option --input: '" + folder + "/store-link' is the same file as --prefs '" + folder +
           "/prefs.sqlite3'\n"},
      {"--report '" + folder + "/r.json' --record '" + folder + "/r.json' " + Prefs(),
       "swaystack: option --record: '" + folder + "/r.json' is the same file as --report '" + folder + "/r.json'\n"},
      {"--frames 5 --frames 7 " + Prefs(), "swaystack: option --frames: given twice; give it once\n"},
  };
  for (const auto& c : cases) {
    run = Swaystack("--showcase --headless --frames 3 " + c.args);
    EXPECT_EQ(run.code, 2) << c.args;
    EXPECT_EQ(run.output, c.line);
  }
  EXPECT_TRUE(ReadFile(folder + "/prefs.sqlite3") == store) << "the store is left as it was";
  EXPECT_FALSE(fs::exists(folder + "/r.json"));
}

// Anything but a regular file as an input is refused at once (a pipe nobody
// writes blocked the run for ever), and a huge one by its size, unread. The
// watchdog (timeout) turns a hang into a failure.
TEST_F(HostTest, APipeOrAHugeFileAsAnInputIsRefusedAtOnce) {
  const std::string pipe = folder + "/inputs.fifo";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = folder + "/huge.txt";
  fs::resize_file((std::ofstream(huge), huge), std::uintmax_t{8} << 30);
  const auto watched = [&](const std::string& args) {
    return Capture("XDG_DATA_HOME='" + folder + "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 '" +
                   std::string(SWAYSTACK_BINARY) + "' --headless --frames 3 " + args + " " + Prefs());
  };
  RunResult run = watched("--input '" + pipe + "'");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: --input " + pipe + ": cannot be read: it is a named pipe, not a regular file\n");
  run = watched("--input /dev/zero");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: --input /dev/zero: cannot be read: it is a character device, not a regular file\n");
  run = watched("--input '" + huge + "'");
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: --input " + huge + ": is larger than 64 MB\n");
  // A level file that cannot be loaded is said, and the run goes on without it.
  run = watched("--level '" + pipe + "'");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find(pipe + ": (file): cannot be opened: it is a named pipe, not a regular file\n"),
            std::string::npos)
      << run.output;
}

TEST_F(HostTest, ABadInputLineStopsTheRunBeforeItStarts) {
  const std::string script = folder + "/bad.txt";
  std::ofstream(script) << "frame 1 press 0 10 10\nframe 2 press 0 20 20\n";
  RunResult run = Swaystack("--headless --frames 5 --input '" + script + "' " + Prefs());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: --input " + script + ":2: finger 0 is already down\n");
  EXPECT_FALSE(fs::exists(folder + "/prefs.sqlite3")) << "nothing ran";
  run = Swaystack("--headless --frames 5 --input '" + folder + "/none.txt' " + Prefs());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "swaystack: --input " + folder + "/none.txt: cannot be read: No such file or directory\n");
}

TEST_F(HostTest, ALevelFileThatCannotBeLoadedIsSaidAndTheRunGoesOn) {
  const RunResult run = Swaystack("--headless --frames 5 --level '" + folder + "/gone.json' " + Prefs());
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find(folder + "/gone.json: (file): cannot be opened: no such file\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("swaystack: headless run, 5 frames"), std::string::npos) << run.output;
}

}  // namespace

// The game carries its font beside the binary, so text still draws where the
// fonts package is missing (the renderer falls back to that copy).
TEST(HostFiles, TheFontTravelsWithTheBinary) {
  const fs::path font = fs::path(SWAYSTACK_BINARY).parent_path() / "assets" / "fonts" / "DejaVuSans.ttf";
  ASSERT_TRUE(fs::exists(font)) << font;
  EXPECT_GT(fs::file_size(font), 100000u) << "a whole TrueType file, not a stub";
}

// And its levels, copies of the source tree's, which the host finds there first.
TEST(HostFiles, TheLevelsTravelWithTheBinary) {
  const fs::path beside = fs::path(SWAYSTACK_BINARY).parent_path() / "assets" / "levels";
  const fs::path source = fs::path(SWAYSTACK_SOURCE_DIR) / "assets" / "levels";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(source)) {
    const fs::path copy = beside / entry.path().filename();
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(test_support::ReadFile(copy.string()), test_support::ReadFile(entry.path().string()));
    ++files;
  }
  EXPECT_GE(files, 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(beside), fs::directory_iterator()), files) << "nothing else";
}
