#pragma once
// The engine put together: the one place that decides which systems run, in
// which order, and which services stand behind the static facades. The host,
// the showcase, the benchmarks and the tests all build their engine here.
//
// Systems, in the order the frame calls them (docs/engine.md, The frame):
//   1. the physics world: each fixed step and its contacts;
//   2. input: keys, axes and fingers, before
//   3. the UI's pointer events, so a frame's finger events come first;
//   4. tweens, in phase 5;
//   5. drawing, in phase 7, when a RenderDevice is given.
// Services, installed while the assembly lives: the device (user data
// folder, clock, link opener), the log file, the preference store,
// analytics, haptics and the audio output; each real or recording as the
// settings say.
//
// Teardown runs the other way: drawing, tweens, UI, input, then the engine
// (the scene's OnDisable and OnDestroy still reach physics and every
// service), then the physics world; then every service is uninstalled and
// freed, the screen goes back to its default and a temporary folder is removed.
//
// Only one assembly runs at a time (one engine, one of each system).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runtime/AssemblySettings.h"

namespace engine {

class AppLifecycle;
class Device;
class FixedClock;
class InputSystem;
class PhysicsWorld;
class PreferenceStore;
class RecordingAnalytics;
class RecordingHaptics;
class RecordingUrlOpener;
class RenderSystem;
class SilentAudioOutput;
class TweenSystem;
class UiEventSystem;

class EngineAssembly {
 public:
  explicit EngineAssembly(const AssemblySettings& settings = AssemblySettings::Headless());
  ~EngineAssembly();
  EngineAssembly(const EngineAssembly&) = delete;
  EngineAssembly& operator=(const EngineAssembly&) = delete;

  const AssemblySettings& settings() const { return m_settings; }

  // --- Systems ---
  Engine& engine() { return *m_engine; }
  PhysicsWorld* physics();  // nullptr when the settings leave it out
  InputSystem& input();
  UiEventSystem& ui();
  TweenSystem& tweens();
  RenderSystem* render();  // nullptr without a device
  // Background, foreground and low memory (AppLifecycle.h), fed by the host.
  AppLifecycle& lifecycle();

  // --- Services ---
  Device& device();
  PreferenceStore& prefs();
  const std::string& userDataFolder() const;  // ends with '/'
  // The recording backends; nullptr where the backend is real.
  RecordingHaptics* recordedHaptics() const;
  RecordingAnalytics* recordedAnalytics() const;
  SilentAudioOutput* recordedAudio() const;
  RecordingUrlOpener* recordedLinks() const;
  FixedClock* fixedClock() const;  // when the settings gave a date

  // --- Scene and frames ---
  // Registers `build` as scene 0 and builds it (the engine's LoadScene).
  void LoadScene(std::function<void()> build);
  // One frame with the settings' frame time.
  void Frame();
  void RunFrames(int count);
  // Real frame time: the next frame counts from now (after a pause, or once
  // the scene is built, so building is not taken for a long frame).
  void RestartFrameClock();

 private:
  struct Parts;
  void MakeServices();
  void MakeSystems();
  void Uninstall();
  double RealSeconds() const;

  AssemblySettings m_settings;
  std::unique_ptr<Parts> m_parts;
  Engine* m_engine = nullptr;
  double m_lastFrame = 0.0;  // RealSeconds() at the start of the last real frame
};

}  // namespace engine
