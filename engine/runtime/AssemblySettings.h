#pragma once
// What an EngineAssembly is built with: which systems run, how time passes,
// and which backend stands behind each service. The defaults are those of a
// headless run for tests and tools; Desktop() gives the desktop game's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Clock.h"

namespace engine {

class RenderDevice;

// A service's backend: the real one, or one that only records what it is asked.
enum class Backend { Recording, Real };

// Fixed: every frame is exactly 1 / target frame rate (reproducible runs).
// Real: the real time since the last frame, at most kLongestRealFrame.
enum class FrameTime { Fixed, Real };

// InMemory: nothing reaches the disk. File: an SQLite file (see prefsPath).
enum class PrefsStorage { InMemory, File };

// Temporary: a fresh folder made for the run and removed with it.
// Platform: SDL's preference path for the game (kept across runs).
enum class DataFolder { Temporary, Platform };

struct AssemblySettings {
  // Real frames longer than this are cut to it, so a stall is never a leap.
  static constexpr double kLongestRealFrame = 0.1;  // seconds

  // --- Systems (physics, input, UI events and tweens always run) ---
  bool physics = true;
  // Draws every frame into this device (not owned; it must outlive the
  // assembly). nullptr: nothing is drawn and no GL is needed.
  RenderDevice* device = nullptr;

  // --- Time and randomness ---
  FrameTime frameTime = FrameTime::Fixed;
  // Where real frame time is read: seconds from any fixed origin, never
  // going back. Empty: the machine's steady clock.
  std::function<double()> realClock;
  int targetFrameRate = 120;  // frames per second, > 0 (the game's own rate)
  // Seeds the shared random generator before the scene is built; none leaves it as it is.
  std::optional<std::uint64_t> seed = 1;
  // The virtual screen in pixels of a run that draws nothing; 0 x 0 means
  // 1080 x 1920. A run that draws takes its device's size.
  int screenWidth = 0;
  int screenHeight = 0;

  // --- Services ---
  DataFolder dataFolder = DataFolder::Temporary;
  std::string dataFolderPath;  // when set, this folder, whatever dataFolder says
  PrefsStorage prefs = PrefsStorage::InMemory;
  std::string prefsPath;  // File: this file; empty: prefs.sqlite3 in the user data folder
  Backend haptics = Backend::Recording;    // real: the first gamepad's rumble
  Backend analytics = Backend::Recording;  // real: JSON lines in the user data folder
  Backend audio = Backend::Recording;      // real: SDL_mixer; recording: the silent output
  Backend links = Backend::Recording;      // real: SDL opens web and mail links
  // The device clock's date (at noon UTC); none: the machine's clock.
  std::optional<CalendarDate> date;
  bool logFile = false;  // also append the log to swaystack.log in the user data folder

  // Headless, reproducible and private: recording services, a store in
  // memory, a temporary folder, fixed frame time, seed 1 (the defaults above).
  static AssemblySettings Headless() { return {}; }
  // The desktop game: every service real, SDL's folder with the store and
  // the log file in it, real frame time, no seed (the host picks one).
  static AssemblySettings Desktop();
};

}  // namespace engine
