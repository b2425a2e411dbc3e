#pragma once
// What a phone does to an app, and a desktop window to the game: it goes to
// the background (or loses the focus) and comes back, and the system may ask
// it to give memory back. The host turns its platform's events into AppEvents
// (SdlInputBackend::onAppEvent on SDL) and hands them here, so the desktop and
// a phone build pause and resume by the same code; tests hand them in directly.
//
// Pausing (WillEnterBackground, DidEnterBackground, FocusLost, whichever comes
// first): the time scale goes to 0 and the one before is kept, the audio
// output holds what plays and takes no new sound, haptics stop. Frames may go
// on (a window keeps drawing the still picture), but game time stands still,
// so nothing of the scene moves, no routine falls due and no tween advances.
// Preference-store writes need no flushing: every write reaches the disk
// before it returns (PreferenceStore.h), so all of them already have.
//
// Resuming (DidEnterForeground, FocusGained): the time scale kept comes back,
// unless the game set one of its own while paused (that one stays), the audio
// plays on and the real frame clock restarts, so the first frame after is an
// ordinary one. Game time goes on from where it stopped. Events that change
// nothing (a second pause, a resume while running, WillEnterForeground) are
// ignored.
//
// LowMemory: the render system drops what it can rebuild when next drawn
// (RenderSystem::DropCaches) and one line says what went.
#include "engine/core/AppEvent.h"

namespace engine {

class EngineAssembly;

class AppLifecycle {
 public:
  explicit AppLifecycle(EngineAssembly& assembly) : m_assembly(assembly) {}
  AppLifecycle(const AppLifecycle&) = delete;
  AppLifecycle& operator=(const AppLifecycle&) = delete;

  void Handle(AppEvent event);

  bool paused() const { return m_paused; }
  // The time scale that comes back on resuming (meaningful while paused).
  float keptTimeScale() const { return m_keptScale; }

 private:
  void Pause(AppEvent cause);
  void Resume(AppEvent cause);
  void DropCaches();

  EngineAssembly& m_assembly;
  bool m_paused = false;
  float m_keptScale = 1.0f;
};

}  // namespace engine
