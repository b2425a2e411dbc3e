#include "app/Host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/audio/SilentAudioOutput.h"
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
#include "engine/runtime/EngineAssembly.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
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

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

}  // namespace

// Declared in the order they must come up; they go down in reverse: the
// event plumbing first, then the assembly (which tears the engine down and
// uninstalls its services), and the drawing device last.
struct Host::Parts {
  RenderDevice device;
  std::unique_ptr<EngineAssembly> assembly;
  const demos::Demo* demo = nullptr;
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

Host::Host(Options options) : m_options(std::move(options)), m_parts(std::make_unique<Parts>()) {}

Host::~Host() = default;

int Host::Run() {
  if (!m_options.demo.empty()) {
    m_parts->demo = demos::FindDemo(m_options.demo);
    if (m_parts->demo == nullptr) {
      std::fprintf(stderr, "swaystack: no demo named '%s' (demos: %s)\n", m_options.demo.c_str(),
                   demos::DemoNames().c_str());
      return 2;
    }
  }
  if (!CheckPrefsPath()) return 2;  // before a window opens
  ChooseMode();
  if (m_report.mode == HostMode::Screenshot && !m_parts->device.IsReady()) return 1;  // ChooseMode said why
  StartEngine();
  if (m_report.mode == HostMode::Window) {
    ConnectInput();
    RunWindowFrames();
  } else {
    RunFixedFrames();
  }
  return Finish();
}

void Host::ChooseMode() {
  Parts& p = *m_parts;
  const Options& o = m_options;
  if (!o.screenshotPath.empty()) {
    if (o.headless) Log("Host: --screenshot draws offscreen even in a headless run");
    m_report.mode = HostMode::Screenshot;
    std::string why;
    if (!p.device.CreateOffscreen(o.width, o.height, 4, &why)) {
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

// Desktop services in every mode; without a window, sound is the silent
// output that counts what was played, haptics only record (no gamepad is
// woken), and every frame is exactly 1 / target frame rate.
void Host::StartEngine() {
  Parts& p = *m_parts;
  const Options& o = m_options;
  const bool window = m_report.mode == HostMode::Window;
  m_report.seed = o.seed.value_or(window ? std::random_device{}() : kDefaultSeed);
  AssemblySettings settings = showcase::RunSettings(m_report.mode == HostMode::Headless ? nullptr : &p.device,
                                                    AssemblySettings::Desktop(), m_report.seed);
  if (!window) {
    settings.frameTime = FrameTime::Fixed;
    settings.audio = Backend::Recording;
    settings.haptics = Backend::Recording;
  }
  if (m_report.mode == HostMode::Headless && o.sizeGiven) {
    settings.screenWidth = o.width;
    settings.screenHeight = o.height;
  }
  settings.prefsPath = o.prefsPath;
  p.assembly = std::make_unique<EngineAssembly>(settings);
  p.assembly->LoadScene(p.demo ? p.demo->build : showcase::SceneBuilder());
  m_report.scene = p.demo ? "demo " + p.demo->name : "engine showcase";
}

void Host::ConnectInput() {
  Parts& p = *m_parts;
  p.backend = std::make_unique<SdlInputBackend>(p.assembly->input().state());
  UiEventSystem* ui = &p.assembly->ui();
  p.backend->SetPointerTarget({
      [ui](int id, const Vector2& at) { ui->InjectPointerDown(id, at); },
      [ui](int id, const Vector2& at) { ui->InjectPointerMove(id, at); },
      [ui](int id, const Vector2& at) { ui->InjectPointerUp(id, at); },
  });
  int w = 0, h = 0;
  if (WindowEventPump::WindowPoints(p.device.Window(), w, h)) {
    p.backend->SetWindowSize(w, h, p.device.Width(), p.device.Height());
  }
  p.backend->onScreenResized = [](int width, int height) { Screen::SetSize(width, height); };
  SdlInputBackend* backend = p.backend.get();
  p.pump.SetListener([backend](const SDL_Event& event) { backend->HandleEvent(event); });
}

void Host::RunFixedFrames() {
  EngineAssembly& run = *m_parts->assembly;
  const std::int64_t frames = m_options.frames.value_or(kDefaultFrames);
  for (std::int64_t i = 0; i < frames; ++i) {
    if (run.render() && i + 1 == frames) run.render()->CaptureNextFrame();
    run.Frame();
  }
  m_report.frames = frames;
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
    run.Frame();  // the real time since the last frame, at most 0.1 s
    ++m_report.frames;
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
  int code = 0;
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
  } else {
    std::printf("%s\n", Describe(r).c_str());
    if (!r.demoReport.empty()) std::printf("%s\n", r.demoReport.c_str());
    std::fflush(stdout);
  }
  return code;
}

}  // namespace app
