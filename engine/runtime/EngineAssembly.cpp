/*
 * Builds the services and systems an AssemblySettings asks for, runs their frames and takes them
 * down. The constructor makes the services first, because systems and scene code reach them
 * through static facades that are handed plain pointers; Parts owns what stands behind those
 * pointers. The destructor ends the systems by hand, then clears the facades, and only then does
 * Parts free the services. In between, Frame feeds the engine either its fixed step or the real
 * time measured since m_lastFrame.
 */
#include "engine/runtime/EngineAssembly.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/GamepadRumbleHaptics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/time/Random.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {
namespace {

constexpr const char* kLogFileName = "swaystack.log";

// A folder of its own under the system's temporary folder, removed with it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "swaystack-run-XXXXXX").string();
    // On an error temp_directory_path returns an empty path, which would leave a pattern relative
    // to the working folder.
    if (ec) pattern = "/tmp/swaystack-run-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so on success the pattern is the
    // folder's real path. On failure m_path stays empty, which tells the destructor that there is
    // nothing to remove.
    if (::mkdtemp(pattern.data()) == nullptr) {
      Log("EngineAssembly: cannot make a temporary user data folder from '" + pattern + "'; using the working folder");
      return;
    }
    m_path = pattern;
  }
  ~TemporaryFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, as a destructor must not
    // throw.
    std::filesystem::remove_all(m_path, ec);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // Empty when none could be made.
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Noon UTC of that day, so the stamps of a run on a given date read as that date.
std::int64_t NoonUtcMillis(const CalendarDate& date) {
  using namespace std::chrono;
  const sys_days day{year(date.year) / month(static_cast<unsigned>(date.month)) / static_cast<unsigned>(date.day)};
  // For 2 January 1970 the day count is 1, so 24 h + 12 h = 36 h gives 129600000 ms.
  return duration_cast<milliseconds>((day + hours(12)).time_since_epoch()).count();
}

// The real backend, or a recording one whose address `recorded` keeps.
template <typename Recording, typename Interface, typename MakeReal>
std::unique_ptr<Interface> Backed(Backend backend, Recording*& recorded, MakeReal makeReal) {
  // With a real backend `recorded` is left untouched, so it keeps the nullptr it starts with in
  // Parts.
  if (backend == Backend::Real) return makeReal();
  auto recording = std::make_unique<Recording>();
  // The address is taken before ownership moves into the interface pointer; it stays valid as long
  // as the returned object lives.
  recorded = recording.get();
  return recording;
}

}  // namespace

// Changes only what differs from the headless defaults. The render device stays nullptr, so a host
// that wants a picture must set it.
AssemblySettings AssemblySettings::Desktop() {
  AssemblySettings s;
  s.frameTime = FrameTime::Real;
  s.seed.reset();
  s.dataFolder = DataFolder::Platform;
  s.prefs = PrefsStorage::File;
  s.haptics = Backend::Real;
  s.analytics = Backend::Real;
  s.audio = Backend::Real;
  s.links = Backend::Real;
  s.logFile = true;
  return s;
}

// Declared in the order they come up; they go down in reverse (after the
// explicit teardown in ~EngineAssembly), so services outlive the engine.
struct EngineAssembly::Parts {
  // First in, so last out: the folder is removed only after the store and the analytics, which may
  // keep files in it, are gone.
  std::optional<TemporaryFolder> scratch;
  // The device and the JSON analytics get this clock as a plain pointer, so it has to be declared
  // before both.
  std::unique_ptr<FixedClock> clock;
  std::unique_ptr<RecordingUrlOpener> recordedLinks;
  std::unique_ptr<Device> device;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<Analytics> analytics;
  RecordingAnalytics* recordedAnalytics = nullptr;
  std::unique_ptr<Haptics> haptics;
  RecordingHaptics* recordedHaptics = nullptr;
  std::unique_ptr<AudioOutput> audio;
  SilentAudioOutput* recordedAudio = nullptr;
  bool logFileOpen = false;

  // The world before the engine: components talk to it while the engine
  // tears the scene down.
  std::optional<PhysicsWorld> physics;
  std::optional<Engine> engine;
  std::optional<InputSystem> input;
  std::optional<UiEventSystem> ui;
  std::optional<TweenSystem> tweens;
  std::optional<RenderSystem> render;
  std::optional<AppLifecycle> lifecycle;
};

EngineAssembly::EngineAssembly(const AssemblySettings& settings)
    : m_settings(settings), m_parts(std::make_unique<Parts>()) {
  ENGINE_ASSERT(m_settings.targetFrameRate > 0, "EngineAssembly needs a positive target frame rate");
  MakeServices();
  MakeSystems();
  // Read last, so the time spent building services and systems does not count towards the first
  // real frame.
  m_lastFrame = RealSeconds();
}

// Parts alone would end the systems in this same order, but the facades must be cleared after the
// last system and before the first service is freed. That moment exists only if the systems are
// reset here; the services go when m_parts is destroyed, after this body.
EngineAssembly::~EngineAssembly() {
  Parts& p = *m_parts;
  p.lifecycle.reset();
  p.render.reset();
  p.tweens.reset();
  p.ui.reset();
  p.input.reset();
  p.engine.reset();
  m_engine = nullptr;
  p.physics.reset();
  Uninstall();
}

// The device comes first because the log file, the default store and the analytics file all take
// their place from its data folder. An explicit path wins over dataFolder; with
// DataFolder::Platform and no path, the folder setting is left at the device's own default.
void EngineAssembly::MakeServices() {
  Parts& p = *m_parts;
  const AssemblySettings& s = m_settings;
  DeviceSettings device;
  if (!s.dataFolderPath.empty()) {
    device.userDataFolder = s.dataFolderPath;
  } else if (s.dataFolder == DataFolder::Temporary) {
    p.scratch.emplace();
    device.userDataFolder = p.scratch->path().empty() ? "." : p.scratch->path();
  }
  if (s.date) {
    p.clock = std::make_unique<FixedClock>(*s.date, NoonUtcMillis(*s.date));
    device.clock = p.clock.get();
  }
  if (s.links == Backend::Recording) {
    p.recordedLinks = std::make_unique<RecordingUrlOpener>();
    device.urlOpener = p.recordedLinks.get();
  }
  p.device = std::make_unique<Device>(device);
  Device::Install(p.device.get());
  const std::string& data = p.device->UserDataFolder();
  if (s.logFile) {
    // The folder ends with '/', so file names are appended to it directly.
    SetLogFile(data + kLogFileName);
    p.logFileOpen = true;
  }

  if (s.prefs == PrefsStorage::InMemory) {
    p.prefs = PreferenceStore::InMemory();
  } else {
    p.prefs = std::make_unique<PreferenceStore>(s.prefsPath.empty() ? PreferenceStore::DefaultPath(data)
                                                                     : s.prefsPath);
  }
  Prefs::Install(p.prefs.get());

  // The lambda runs only for a real backend, so a recording run never constructs the JSON writer.
  // The clock passed is nullptr when the settings give no date.
  p.analytics = Backed<RecordingAnalytics, Analytics>(s.analytics, p.recordedAnalytics, [&] {
    return std::make_unique<JsonLinesAnalytics>(data + std::string(JsonLinesAnalytics::kFileName), p.clock.get());
  });
  Analytics::Install(p.analytics.get());
  p.haptics = Backed<RecordingHaptics, Haptics>(s.haptics, p.recordedHaptics,
                                                [] { return std::make_unique<GamepadRumbleHaptics>(); });
  Haptics::Install(p.haptics.get());
  p.audio = Backed<SilentAudioOutput, AudioOutput>(s.audio, p.recordedAudio,
                                                   [] { return std::make_unique<MixerAudioOutput>(); });
  Audio::Install(p.audio.get());
}

// Builds the systems in the order the frame calls them, with the services already installed.
// Physics is constructed ahead of the engine because it must also outlive it.
void EngineAssembly::MakeSystems() {
  Parts& p = *m_parts;
  const AssemblySettings& s = m_settings;
  if (s.physics) p.physics.emplace();
  p.engine.emplace();
  // Points into the optional inside Parts, which sits on the heap and is never moved, so the
  // address holds until the destructor resets the engine.
  m_engine = &*p.engine;
  Engine& engine = *p.engine;
  // The order of the frame's calls is the order systems join (see the header).
  if (p.physics) engine.AddSystem(*p.physics);
  p.input.emplace();
  engine.AddSystem(*p.input);
  p.ui.emplace();
  engine.AddSystem(*p.ui);
  p.tweens.emplace();  // joins by itself
  if (s.device) {
    p.render.emplace(*s.device);  // joins by itself and takes the screen's size from the device
  } else if (s.screenWidth > 0 || s.screenHeight > 0) {
    Screen::SetSize(s.screenWidth, s.screenHeight);  // a bad size is logged and the default kept
  } else {
    Screen::ResetToDefault();
  }
  // Comes last because it works through this assembly, using the render system and the frame
  // clock.
  p.lifecycle.emplace(*this);
  Time::SetTargetFrameRate(s.targetFrameRate);
  // Seeded after the systems are up and before LoadScene can run, so the scene's draws start from
  // the seed itself.
  if (s.seed) Random::InitState(*s.seed);
}

// Clears every facade while the services still exist, so none is left pointing at a freed object.
// The log is touched only if this assembly set its file.
void EngineAssembly::Uninstall() {
  Parts& p = *m_parts;
  Audio::Install(nullptr);
  Haptics::Install(nullptr);
  Analytics::Install(nullptr);
  Prefs::Install(nullptr);
  Device::Install(nullptr);
  if (p.logFileOpen) SetLogFile("");
  Screen::ResetToDefault();
}

PhysicsWorld* EngineAssembly::physics() { return m_parts->physics ? &*m_parts->physics : nullptr; }
// MakeSystems builds input, UI, tweens and lifecycle whatever the settings say, so these accessors
// dereference without a check. Physics and render are optional and give nullptr instead.
InputSystem& EngineAssembly::input() { return *m_parts->input; }
UiEventSystem& EngineAssembly::ui() { return *m_parts->ui; }
TweenSystem& EngineAssembly::tweens() { return *m_parts->tweens; }
RenderSystem* EngineAssembly::render() { return m_parts->render ? &*m_parts->render : nullptr; }
AppLifecycle& EngineAssembly::lifecycle() { return *m_parts->lifecycle; }

Device& EngineAssembly::device() { return *m_parts->device; }
PreferenceStore& EngineAssembly::prefs() { return *m_parts->prefs; }
const std::string& EngineAssembly::userDataFolder() const { return m_parts->device->UserDataFolder(); }
RecordingHaptics* EngineAssembly::recordedHaptics() const { return m_parts->recordedHaptics; }
RecordingAnalytics* EngineAssembly::recordedAnalytics() const { return m_parts->recordedAnalytics; }
SilentAudioOutput* EngineAssembly::recordedAudio() const { return m_parts->recordedAudio; }
RecordingUrlOpener* EngineAssembly::recordedLinks() const { return m_parts->recordedLinks.get(); }
FixedClock* EngineAssembly::fixedClock() const { return m_parts->clock.get(); }

void EngineAssembly::LoadScene(std::function<void()> build) {
  m_engine->SetSceneBuilder(0, std::move(build));
  m_engine->LoadScene(0);
}

void EngineAssembly::Frame() {
  if (m_settings.frameTime == FrameTime::Fixed) {
    m_engine->Frame();
    return;
  }
  const double now = RealSeconds();
  const double dt = now - m_lastFrame;
  // Takes the uncut time, so what the clamp removes is dropped and not caught up later. After a
  // stall of 0.35 s the engine gets 0.1 s and the other 0.25 s never reach the game; a clock that
  // steps back gives 0.
  m_lastFrame = now;
  m_engine->Frame(std::clamp(dt, 0.0, AssemblySettings::kLongestRealFrame));
}

void EngineAssembly::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void EngineAssembly::RestartFrameClock() { m_lastFrame = RealSeconds(); }

// Only differences between two readings are used, so the clock's origin does not matter.
double EngineAssembly::RealSeconds() const {
  if (m_settings.realClock) return m_settings.realClock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
