#pragma once
// The desktop host: it owns the engine assembly (every system, physics
// included, and the real services), runs the scene (the game; the engine
// showcase with --showcase, a demo with --demo NAME) and drives the frames.
//
// Three ways to run:
//  - window: an SDL window with an OpenGL 3.3 core context (the --size in
//    points, portrait 540 x 960 by default, resizable, high-DPI aware); each
//    frame takes the real time since the last one (at most 0.1 s), and the
//    host sleeps out the rest of the frame budget, 1 / target frame rate.
//    Input comes from SDL (keys, mouse, touches, gamepads) into Input and
//    the user interface's pointer events. Closing the window ends the run.
//    With no display it says so and runs headless instead. A window run
//    that records or replays inputs takes fixed frames, as headless ones
//    do, so that the replay repeats it.
//  - headless (--headless): no window and no GL at all; every frame is
//    exactly 1 / target frame rate, the screen is a virtual 1080 x 1920 one
//    (or --size), sound goes to a silent output that counts it, and nothing
//    is drawn.
//  - screenshot (--screenshot FILE): like headless, but drawn through an
//    offscreen context of --size pixels; the last frame is saved as a PNG.
// Runs without a window end after --frames N (600 by default; a headless
// --autoplay run goes on until its level ends, or until --levels N have
// ended, 2 s more, at most 180 s a level) and
// print one line of what they did to standard output; a demo's run adds a
// line of what its scene did, a game's run one of the level played.
//
// Whatever the mode, every input passes through an InputRoute (replayed
// from --input, recorded for --record), the arrow keys, WASD and the first
// gamepad lean the on-screen joystick (KeyboardStick; not with --touch),
// Enter and Space press the screen's main button (MainButtonKeys), and the
// game's events go into the run report (--report). Escape never quits: it
// is the phone's back key, for the game's menus. A window that loses the
// focus (or a phone app sent to the background) pauses the game through
// the assembly's AppLifecycle, and coming back resumes it. --date fixes the
// device's calendar day, --safe-area gives Screen its insets.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace app {

enum class HostMode { Window, Headless, Screenshot };

// What a run did.
struct RunReport {
  HostMode mode = HostMode::Headless;
  std::int64_t frames = 0;
  double gameSeconds = 0.0;
  int targetFrameRate = 0;
  std::uint64_t seed = 0;
  std::string scene;  // "game", "engine showcase" or "demo NAME"
  std::size_t objects = 0;
  int soundsPlayed = 0;  // counted by the silent output; -1 when sound was real
  int drawCalls = 0;  // in the last frame drawn
  std::string screenshot;  // the file written, or empty
  int width = 0;  // of the screen (or the picture)
  int height = 0;
  std::string demoReport;  // what the demo's scene did (its describe()), or empty
  std::string levelReport;  // the level played (PlayReport::Describe), or empty
};

// The line a run without a window prints at its end.
std::string Describe(const RunReport& report);

class Host {
 public:
  static constexpr std::int64_t kDefaultFrames = 600;
  static constexpr std::uint64_t kDefaultSeed = 1;
  // A headless --autoplay run without --frames: on past the last level's end, and at most (per level).
  static constexpr double kAutoplayAfterEnd = 2.0;  // seconds of game time
  static constexpr double kAutoplayLongest = 180.0;

  explicit Host(Options options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Adds the bot that steers player 1 (--autoplay); called each time the
  // scene has been built.
  void SetAutoplayBot(std::function<void()> addBot) { m_addBot = std::move(addBot); }

  // Runs to the end; returns the process's exit code (0; 1 when the
  // screenshot, the report or the recording could not be written; 2 when
  // --prefs names no store, for a demo name that does not exist, for an
  // --input file that cannot be read or has a bad line, or for --safe-area
  // insets that leave nothing of the screen).
  int Run();
  const RunReport& report() const { return m_report; }

 private:
  struct Parts;
  void ChooseMode();
  bool CheckPrefsPath() const;
  bool CheckSafeArea() const;
  bool ReadInputScript();
  void StartEngine();
  std::function<void()> ChooseScene();
  void ConnectInput();
  void StepFrame();
  void RunFixedFrames();
  void RunAutoplayLevels();
  void RunWindowFrames();
  bool WaitWhilePaused();
  int Finish();
  int WriteFiles();

  Options m_options;
  std::function<void()> m_addBot;
  RunReport m_report;
  std::unique_ptr<Parts> m_parts;
};

}  // namespace app
