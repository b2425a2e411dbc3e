#include "app/Host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/GamepadRumbleHaptics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowEventPump.h"
#include "engine/time/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "tools/showcase/ShowcaseScene.h"

namespace app {

using namespace engine;

namespace {

constexpr double kLongestFrame = 0.1;  // seconds; a stall never becomes a leap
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

// Declared in the order they must come up; they go down in reverse, so the
// services outlive the engine and the systems go before the engine.
struct Host::Parts {
  RenderDevice device;
  std::unique_ptr<Device> platform;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<JsonLinesAnalytics> analytics;
  std::unique_ptr<GamepadRumbleHaptics> haptics;
  std::unique_ptr<MixerAudioOutput> mixer;
  SilentAudioOutput silent;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<TweenSystem> tweens;
  std::unique_ptr<InputSystem> input;
  std::unique_ptr<UiEventSystem> ui;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<SdlInputBackend> backend;
  WindowEventPump pump;

  ~Parts() {
    backend.reset();
    render.reset();
    ui.reset();
    input.reset();
    tweens.reset();
    engine.reset();
    Audio::Install(nullptr);
    Haptics::Install(nullptr);
    Analytics::Install(nullptr);
    Prefs::Install(nullptr);
    Device::Install(nullptr);
    SetLogFile("");
  }
};

std::string Describe(const RunReport& r) {
  std::string line = "swaystack: " + std::string(ModeName(r.mode)) + " run, " + std::to_string(r.frames) +
                     " frames (" + Seconds(r.gameSeconds) + " s of game time at " +
                     std::to_string(r.targetFrameRate) + " fps), seed " + std::to_string(r.seed) + ", " +
                     std::to_string(r.width) + " x " + std::to_string(r.height) +
                     " screen: engine showcase with " + std::to_string(r.objects) + " objects, ";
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
  ChooseMode();
  if (m_report.mode == HostMode::Screenshot && !m_parts->device.IsReady()) return 1;  // ChooseMode said why
  InstallServices();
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

void Host::InstallServices() {
  Parts& p = *m_parts;
  p.platform = std::make_unique<Device>();
  Device::Install(p.platform.get());
  const std::string& data = p.platform->UserDataFolder();
  SetLogFile(data + "swaystack.log");
  p.prefs = std::make_unique<PreferenceStore>(m_options.prefsPath.empty() ? PreferenceStore::DefaultPath(data)
                                                                          : m_options.prefsPath);
  Prefs::Install(p.prefs.get());
  p.analytics = std::make_unique<JsonLinesAnalytics>(data + std::string(JsonLinesAnalytics::kFileName));
  Analytics::Install(p.analytics.get());
  if (m_report.mode == HostMode::Window) {
    p.haptics = std::make_unique<GamepadRumbleHaptics>();
    Haptics::Install(p.haptics.get());
    p.mixer = std::make_unique<MixerAudioOutput>();
    Audio::Install(p.mixer.get());
  } else {
    Audio::Install(&p.silent);
  }
}

void Host::StartEngine() {
  Parts& p = *m_parts;
  p.engine = std::make_unique<Engine>();
  p.tweens = std::make_unique<TweenSystem>();
  p.input = std::make_unique<InputSystem>();
  p.ui = std::make_unique<UiEventSystem>();
  p.engine->AddSystem(*p.input);  // before the UI: a frame's finger events come before its pointer events
  p.engine->AddSystem(*p.ui);
  if (m_report.mode == HostMode::Headless) {
    if (m_options.sizeGiven) {
      Screen::SetSize(m_options.width, m_options.height);
    } else {
      Screen::ResetToDefault();
    }
  } else {
    p.render = std::make_unique<RenderSystem>(p.device);
  }
  const bool window = m_report.mode == HostMode::Window;
  m_report.seed = m_options.seed.value_or(window ? std::random_device{}() : kDefaultSeed);
  Random::InitState(m_report.seed);
  Time::SetTargetFrameRate(showcase::kTargetFrameRate);
  p.engine->SetSceneBuilder(0, [] { showcase::BuildShowcaseScene(); });
  p.engine->LoadScene(0);
}

void Host::ConnectInput() {
  Parts& p = *m_parts;
  p.backend = std::make_unique<SdlInputBackend>(p.input->state());
  UiEventSystem* ui = p.ui.get();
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
  Parts& p = *m_parts;
  const std::int64_t frames = m_options.frames.value_or(kDefaultFrames);
  for (std::int64_t i = 0; i < frames; ++i) {
    if (p.render && i + 1 == frames) p.render->CaptureNextFrame();
    p.engine->Frame();
  }
  m_report.frames = frames;
}

void Host::RunWindowFrames() {
  using Clock = std::chrono::steady_clock;
  Parts& p = *m_parts;
  const std::int64_t limit = m_options.frames.value_or(-1);
  int pausesSeen = p.engine->pauseRequests();
  Clock::time_point last = Clock::now();
  Clock::time_point next = last;
  while (limit < 0 || m_report.frames < limit) {
    if (p.pump.Pump().quit) break;
    if (p.engine->pauseRequests() != pausesSeen) {
      pausesSeen = p.engine->pauseRequests();
      if (!WaitWhilePaused()) break;
      last = next = Clock::now();
    }
    const Clock::time_point now = Clock::now();
    const double dt = std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
    last = now;
    p.engine->Frame(dt);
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
  RunReport& r = m_report;
  r.gameSeconds = p.engine->time().time;
  r.targetFrameRate = Time::targetFrameRate();
  r.objects = p.engine->scene().objectCount();
  r.soundsPlayed = p.mixer ? -1 : p.silent.TotalPlays();
  r.width = Screen::width();
  r.height = Screen::height();
  if (p.render) r.drawCalls = p.render->Stats().drawCalls;
  int code = 0;
  if (r.mode == HostMode::Screenshot) {
    if (!p.render->HasCapture()) {
      Log("Host: no frame was drawn, so no picture was written (--frames 0?)");
      code = 1;
    } else if (WritePng(m_options.screenshotPath, p.render->CapturedFrame())) {
      r.screenshot = m_options.screenshotPath;
    } else {
      code = 1;  // WritePng said why
    }
  }
  if (r.mode == HostMode::Window) {
    Log("Host: window closed after " + std::to_string(r.frames) + " frames");
  } else {
    std::printf("%s\n", Describe(r).c_str());
    std::fflush(stdout);
  }
  return code;
}

}  // namespace app
