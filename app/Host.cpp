#include "app/Host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowEventPump.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/runtime/EngineAssembly.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "app/GameSelection.h"
#include "app/InputRoute.h"
#include "app/InputScript.h"
#include "app/KeyboardStick.h"
#include "app/MainButtonKeys.h"
#include "app/PlayReport.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Level.h"
#include "game/economy/M_Star.h"
#include "tools/demos/Demo.h"
#include "tools/showcase/ShowcaseRun.h"
#include "tools/showcase/ShowcaseScene.h"

namespace app {

using namespace engine;

namespace {

constexpr int kPausePollMs = 15;

const char* ModeName(HostMode mode) {
  switch (mode) {
    case HostMode::Window: return "window";
    case HostMode::Headless: return "headless";
    case HostMode::Screenshot: return "screenshot";
  }
  return "?";
}

// What the report's list of levels takes from the game itself: player 1's
// links at the finish line and the stars at the level's end.
void NoteLevelState(PlayReport& play, const game::GameEvent& event) {
  if (const auto* finish = std::get_if<game::FinishReached>(&event)) {
    const game::M_Level* levels = game::M_Level::I();
    const game::Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
    const bool playerOne = finish->owner == game::Owner::Player_1;
    if (player && playerOne && player->linkContainer) play.SetFinishLinks(player->linkContainer->size);
  } else if (std::holds_alternative<game::LevelEnded>(event)) {
    if (const game::M_Star* stars = game::M_Star::I()) play.SetLastLevelStars(std::min(3, stars->currentLevelStarCount));
  }
}

// The process's resident memory in kB (VmRSS), or -1 where it cannot be read.
long long ResidentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  long long kb = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmRSS: %lld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

// A run of many levels measures its memory after these many have ended (and after the last).
bool MeasuresMemoryAfter(std::size_t ended, std::size_t all) {
  return ended == all || ended == 1 || ended == 10 || ended == 50 || ended % 100 == 0;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// The drawing API the run asks for: ES 3.0 with --gles (a phone build has
// nothing else), otherwise the build's own choice.
GraphicsApi ChosenApi(const Options& o) { return o.gles ? GraphicsApi::OpenGLES30 : DefaultGraphicsApi(); }

}  // namespace

// Declared in the order they must come up; they go down in reverse: the
// event plumbing first, then the assembly (which tears the engine down and
// uninstalls its services), and the drawing device last.
struct Host::Parts {
  RenderDevice device;
  std::unique_ptr<EngineAssembly> assembly;
  const demos::Demo* demo = nullptr;
  bool game = false;  // the game scene runs
  std::optional<InputScript> script;  // --input
  PlayReport play;
  std::unique_ptr<InputRoute> route;
  std::unique_ptr<KeyboardStick> stick;  // none in a touch-only run
  MainButtonKeys mainButton;
  // While a script is replayed in a window, the window's own input goes
  // here, where nothing reads it.
  InputState windowInputAside;
  std::unique_ptr<SdlInputBackend> backend;
  WindowEventPump pump;
};

std::string Describe(const RunReport& r) {
  std::string line = "swaystack: " + std::string(ModeName(r.mode)) + " run, " + std::to_string(r.frames) +
                     " frames (" + Seconds(r.gameSeconds) + " s of game time at " +
                     std::to_string(r.targetFrameRate) + " fps), seed " + std::to_string(r.seed) + ", " +
                     std::to_string(r.width) + " x " + std::to_string(r.height) +
                     " screen: " + r.scene + " with " + std::to_string(r.objects) + " objects, ";
  if (r.soundsPlayed >= 0) {
    line += std::to_string(r.soundsPlayed) + (r.soundsPlayed == 1 ? " sound" : " sounds") + " played, ";
  }
  if (r.mode == HostMode::Headless) return line + "nothing drawn";
  line += std::to_string(r.drawCalls) + " draw calls in the last frame";
  if (!r.screenshot.empty()) line += ", picture written to " + r.screenshot;
  return line;
}

Host::Host(Options options) : m_options(std::move(options)), m_parts(std::make_unique<Parts>()) {
  // Beside the report, so the last step of writing it is a rename.
  if (!m_options.reportPath.empty()) m_parts->play.SpillBeside(m_options.reportPath);
}

Host::~Host() { game::GameEvents::SetSink({}); }

int Host::Run() {
  if (!m_options.demo.empty()) {
    m_parts->demo = demos::FindDemo(m_options.demo);
    if (m_parts->demo == nullptr) {
      std::fprintf(stderr, "swaystack: no demo named '%s' (demos: %s)\n", m_options.demo.c_str(),
                   demos::DemoNames().c_str());
      return 2;
    }
  }
  if (!ReadInputScript()) return 2;  // before a window opens, as the next two
  if (m_options.screenshotPath.empty() && m_options.headless && !CheckSafeArea()) return 2;
  if (!CheckPrefsPath()) return 2;
  ChooseMode();
  if (m_report.mode == HostMode::Screenshot && !m_parts->device.IsReady()) return 1;  // ChooseMode said why
  if (!CheckSafeArea()) return 2;  // on the screen there really is
  StartEngine();
  if (m_report.mode == HostMode::Window) {
    ConnectInput();
    RunWindowFrames();
  } else {
    RunFixedFrames();
  }
  return Finish();
}

bool Host::ReadInputScript() {
  if (m_options.inputPath.empty()) return true;
  InputScriptResult read = app::ReadInputScript(m_options.inputPath);
  if (!read.ok()) {
    std::fprintf(stderr, "swaystack: --input %s\n", read.error.c_str());
    return false;
  }
  m_parts->script = std::move(read.script);
  return true;
}

void Host::ChooseMode() {
  Parts& p = *m_parts;
  const Options& o = m_options;
  if (!o.screenshotPath.empty()) {
    if (o.headless) Log("Host: --screenshot draws offscreen even in a headless run");
    m_report.mode = HostMode::Screenshot;
    std::string why;
    RenderDeviceSettings offscreen;
    offscreen.width = o.width;
    offscreen.height = o.height;
    offscreen.api = ChosenApi(o);
    if (!p.device.CreateOffscreen(offscreen, &why)) {
      Log("Host: --screenshot '" + o.screenshotPath + "' needs OpenGL, but " + why + "; nothing was written");
    }
    return;
  }
  if (o.headless) {
    m_report.mode = HostMode::Headless;
    return;
  }
  RenderDeviceSettings settings;
  settings.width = o.width;
  settings.height = o.height;
  settings.vsync = false;  // the host paces frames to the game's own rate
  settings.api = ChosenApi(o);
  m_report.mode = p.device.CreateWindow(settings) ? HostMode::Window : HostMode::Headless;
  if (m_report.mode == HostMode::Headless) Log("Host: no window could be opened; running headless instead");
}

// A store named on the command line must be a store: anything else is
// refused and left exactly as it was (only the game's own default store is
// ever set aside).
bool Host::CheckPrefsPath() const {
  if (m_options.prefsPath.empty()) return true;
  std::string refusal;
  if (PreferenceStore::OpenGivenPath(m_options.prefsPath, refusal)) return true;
  std::fprintf(stderr, "swaystack: --prefs %s\n", refusal.c_str());
  return false;
}

// Insets must leave something of the screen the run has: the headless one
// (known before anything opens), or the window's or picture's pixels.
bool Host::CheckSafeArea() const {
  if (!m_options.safeArea) return true;
  int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;
  if (m_report.mode != HostMode::Headless && m_parts->device.IsReady()) {
    width = m_parts->device.Width();
    height = m_parts->device.Height();
  } else if (m_options.sizeGiven || !m_options.screenshotPath.empty()) {
    width = m_options.width;
    height = m_options.height;
  }
  const std::string misfit = SafeAreaMisfit(*m_options.safeArea, width, height);
  if (misfit.empty()) return true;
  std::fprintf(stderr, "swaystack: %s\n", misfit.c_str());
  return false;
}

// Desktop services in every mode; without a window, sound is the silent
// output that counts what was played, haptics only record (no gamepad is
// woken), and every frame is exactly 1 / target frame rate. A replay takes
// the seed of the run it was recorded in, unless --seed says otherwise. The
// game's events go to the report from before the scene is built.
void Host::StartEngine() {
  Parts& p = *m_parts;
  const Options& o = m_options;
  const bool window = m_report.mode == HostMode::Window;
  const bool recorded = p.script && p.script->seed;
  if (o.seed) {
    m_report.seed = *o.seed;
    if (recorded && *p.script->seed != *o.seed) {
      Log("Host: --seed " + std::to_string(*o.seed) + " replaces the recorded seed " +
          std::to_string(*p.script->seed));
    }
  } else if (recorded) {
    m_report.seed = *p.script->seed;
  } else {
    m_report.seed = window ? std::random_device{}() : kDefaultSeed;
  }
  AssemblySettings settings = showcase::RunSettings(m_report.mode == HostMode::Headless ? nullptr : &p.device,
                                                    AssemblySettings::Desktop(), m_report.seed);
  if (!window) {
    settings.frameTime = FrameTime::Fixed;
    settings.audio = Backend::Recording;
    settings.haptics = Backend::Recording;
  }
  if (!o.inputPath.empty() || !o.recordPath.empty()) settings.frameTime = FrameTime::Fixed;
  if (m_report.mode == HostMode::Headless && o.sizeGiven) {
    settings.screenWidth = o.width;
    settings.screenHeight = o.height;
  }
  settings.prefsPath = o.prefsPath;
  if (o.date) settings.date = CalendarDate{o.date->year, o.date->month, o.date->day};
  p.assembly = std::make_unique<EngineAssembly>(settings);
  if (o.safeArea) {
    const SafeAreaOption& a = *o.safeArea;
    Screen::SetSafeAreaInsets({a.top, a.bottom, a.left, a.right});
  }

  p.route = std::make_unique<InputRoute>(p.assembly->input().state(), p.assembly->ui());
  p.route->SetRecordedSeed(m_report.seed);
  if (p.script) p.route->Replay(*p.script);
  // With a second chain, the arrows are its own; a touch-only run leans nothing by keys.
  if (!o.touch) p.stick = std::make_unique<KeyboardStick>(!o.enemy);

  EngineAssembly* run = p.assembly.get();
  PlayReport* play = &p.play;
  game::GameEvents::SetSink([run, play](const game::GameEvent& event) {
    const TimeState& t = run->engine().time();
    play->Add(t.frameCount, t.time, event);
    NoteLevelState(*play, event);
  });

  std::function<void()> build = ChooseScene();
  if (o.autoplay && !m_addBot) Log("Host: --autoplay: this build has no bot; nobody steers");
  if (o.autoplay && m_addBot) {
    build = [build, addBot = m_addBot] {
      build();
      addBot();
    };
  }
  p.assembly->LoadScene(std::move(build));
}

std::function<void()> Host::ChooseScene() {
  Parts& p = *m_parts;
  if (p.demo) {
    m_report.scene = "demo " + p.demo->name;
    return p.demo->build;
  }
  if (!m_options.showcase) {
    std::function<void()> game = GameSceneBuilder(ChooseGame(m_options));
    if (game) {
      p.game = true;
      m_report.scene = "game";
      return game;
    }
    Log("Host: this build has no game scene; running the engine showcase");
  }
  m_report.scene = "engine showcase";
  return showcase::SceneBuilder();
}

// The window's touches reach the user interface through the route, which
// records them; a replay leaves the window's own input aside.
void Host::ConnectInput() {
  Parts& p = *m_parts;
  const bool replay = p.script.has_value();
  p.backend = std::make_unique<SdlInputBackend>(replay ? p.windowInputAside : p.assembly->input().state());
  InputRoute* route = p.route.get();
  if (!replay) {
    p.backend->SetPointerTarget({
        [route](int id, const Vector2& at) { route->WindowTouch(InputAction::Press, id, at); },
        [route](int id, const Vector2& at) { route->WindowTouch(InputAction::Move, id, at); },
        [route](int id, const Vector2& at) { route->WindowTouch(InputAction::Release, id, at); },
    });
  }
  int w = 0, h = 0;
  if (WindowEventPump::WindowPoints(p.device.Window(), w, h)) {
    p.backend->SetWindowSize(w, h, p.device.Width(), p.device.Height());
  }
  p.backend->SetTouchOnly(m_options.touch);
  // The screen (and so every canvas, laid out on demand from it) takes the
  // new size at once, before the next frame is drawn at that size.
  p.backend->onScreenResized = [](int width, int height) { Screen::SetSize(width, height); };
  AppLifecycle* lifecycle = &p.assembly->lifecycle();
  p.backend->onAppEvent = [lifecycle](AppEvent event) { lifecycle->Handle(event); };
  SdlInputBackend* backend = p.backend.get();
  p.pump.SetListener([backend](const SDL_Event& event) { backend->HandleEvent(event); });
}

// One frame with its inputs: the replayed ones queued, the keys' lean on
// the joystick and their press of the main button, the frame, then what it
// dispatched recorded. Escape quits nothing: it is the phone's back key,
// which the game's menus read; the window's close button ends the run.
void Host::StepFrame() {
  Parts& p = *m_parts;
  EngineAssembly& run = *p.assembly;
  const auto frame = static_cast<std::int64_t>(run.engine().time().frameCount) + 1;
  p.route->BeforeFrame(frame);
  if (p.stick) p.stick->Update(run.input().state(), run.ui());
  p.mainButton.Update(run.input().state(), run.ui());
  run.Frame();
  p.route->AfterFrame(frame);
  ++m_report.frames;
}

void Host::RunFixedFrames() {
  Parts& p = *m_parts;
  EngineAssembly& run = *p.assembly;
  if (m_options.autoplay && p.game && !m_options.frames && m_report.mode == HostMode::Headless) {
    RunAutoplayLevels();
    return;
  }
  const std::int64_t frames = m_options.frames.value_or(kDefaultFrames);
  for (std::int64_t i = 0; i < frames; ++i) {
    if (run.render() && i + 1 == frames) run.render()->CaptureNextFrame();
    StepFrame();
  }
}

// A headless --autoplay run: until the bot has played its levels (one, or
// --levels N, going on through the screens' buttons) and a little after, so
// the last end is seen; counted in frames, so a game that stops its clock
// cannot hold the run.
void Host::RunAutoplayLevels() {
  Parts& p = *m_parts;
  const auto levels = static_cast<std::size_t>(m_options.levels.value_or(1));
  const double fps = std::max(1, Time::targetFrameRate());
  const auto longest = static_cast<std::int64_t>(kAutoplayLongest * fps * static_cast<double>(levels));
  const auto after = static_cast<std::int64_t>(kAutoplayAfterEnd * fps);
  std::int64_t endedAt = -1;
  std::size_t measured = 0;
  while (m_report.frames < longest && (endedAt < 0 || m_report.frames < endedAt + after)) {
    StepFrame();
    const std::size_t ended = std::min(p.play.levelsEnded(), levels);
    if (m_options.levels && ended > measured) {
      measured = ended;
      if (MeasuresMemoryAfter(ended, levels)) p.play.AddMemorySample(ended, ResidentKb());
    }
    if (endedAt < 0 && ended == levels) endedAt = m_report.frames;
  }
}

void Host::RunWindowFrames() {
  using Clock = std::chrono::steady_clock;
  Parts& p = *m_parts;
  EngineAssembly& run = *p.assembly;
  const std::int64_t limit = m_options.frames.value_or(-1);
  int pausesSeen = run.engine().pauseRequests();
  run.RestartFrameClock();  // building the scene is no frame
  Clock::time_point next = Clock::now();
  while (limit < 0 || m_report.frames < limit) {
    if (p.pump.Pump().quit) break;
    if (run.engine().pauseRequests() != pausesSeen) {
      pausesSeen = run.engine().pauseRequests();
      if (!WaitWhilePaused()) break;
      run.RestartFrameClock();
      next = Clock::now();
    }
    StepFrame();  // the real time since the last frame (at most 0.1 s), or fixed when inputs are recorded
    // The budget is read every frame: the game may change its target rate.
    const double budget = 1.0 / std::max(1, Time::targetFrameRate());
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
    if (next < Clock::now()) next = Clock::now();  // behind: start afresh, never race to catch up
    std::this_thread::sleep_until(next);
  }
}

bool Host::WaitWhilePaused() {
  Log("Host: paused for inspection; press any key in the window to go on");
  for (;;) {
    const WindowEvents events = m_parts->pump.Pump();
    if (events.quit) return false;
    if (events.keyPressed) {
      Log("Host: resumed");
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPausePollMs));
  }
}

int Host::Finish() {
  Parts& p = *m_parts;
  EngineAssembly& run = *p.assembly;
  RunReport& r = m_report;
  r.gameSeconds = run.engine().time().time;
  r.targetFrameRate = Time::targetFrameRate();
  r.objects = run.engine().scene().objectCount();
  const SilentAudioOutput* silent = run.recordedAudio();
  r.soundsPlayed = silent ? silent->TotalPlays() : -1;
  r.width = Screen::width();
  r.height = Screen::height();
  RenderSystem* render = run.render();
  if (render) r.drawCalls = render->Stats().drawCalls;
  if (p.demo) r.demoReport = p.demo->describe();
  r.levelReport = p.play.Describe(r.gameSeconds);
  if (p.route->unplayed() > 0) {
    Log("Host: --input: " + std::to_string(p.route->unplayed()) + " inputs come after the last frame, " +
        std::to_string(r.frames) + ", and were not played");
  }
  int code = WriteFiles();
  if (r.mode == HostMode::Screenshot) {
    if (!render->HasCapture()) {
      Log("Host: no frame was drawn, so no picture was written (--frames 0?)");
      code = 1;
    } else if (WritePng(m_options.screenshotPath, render->CapturedFrame())) {
      r.screenshot = m_options.screenshotPath;
    } else {
      code = 1;  // WritePng said why
    }
  }
  if (r.mode == HostMode::Window) {
    Log("Host: window closed after " + std::to_string(r.frames) + " frames");
    if (!r.demoReport.empty()) Log(r.demoReport);
    if (!r.levelReport.empty()) Log(r.levelReport);
  } else {
    std::printf("%s\n", Describe(r).c_str());
    if (!r.demoReport.empty()) std::printf("%s\n", r.demoReport.c_str());
    if (!r.levelReport.empty()) std::printf("%s\n", r.levelReport.c_str());
    std::fflush(stdout);
  }
  return code;
}

// The report and the recording, each written whole or not at all.
int Host::WriteFiles() {
  Parts& p = *m_parts;
  game::GameEvents::SetSink({});  // what the teardown says is no part of the run
  int code = 0;
  auto refused = [&](const char* option, const std::string& path, const std::string& error) {
    std::fprintf(stderr, "swaystack: %s %s: cannot be written: %s\n", option, path.c_str(), error.c_str());
    code = 1;
  };
  auto write = [&](const char* option, const std::string& path, const std::string& text) {
    std::string error;
    if (!WriteFileAtomically(path, text, error)) refused(option, path, error);
  };
  if (!m_options.reportPath.empty()) {
    const PlayReport::Totals totals{m_report.frames, m_report.gameSeconds, p.route->recording().events.size()};
    std::string error;
    if (!p.play.WriteTo(m_options.reportPath, totals, error)) refused("--report", m_options.reportPath, error);
  }
  if (!m_options.recordPath.empty()) write("--record", m_options.recordPath, FormatInputScript(p.route->recording()));
  return code;
}

}  // namespace app
