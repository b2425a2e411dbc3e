/*
 * Maps app events to three actions: pause, resume and giving memory back. The m_paused flag lets
 * Pause and Resume act only on a change, and the scale Pause stores is the one Resume puts back.
 * Both reach audio and haptics through the static facades, so the services must still be installed
 * when an event arrives.
 */
#include "engine/runtime/AppLifecycle.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineAssembly.h"

namespace engine {

void AppLifecycle::Handle(AppEvent event) {
  switch (event) {
    case AppEvent::WillEnterBackground:
    case AppEvent::DidEnterBackground:
    case AppEvent::FocusLost:
      Pause(event);
      break;
    case AppEvent::DidEnterForeground:
    case AppEvent::FocusGained:
      Resume(event);
      break;
    case AppEvent::WillEnterForeground:
      break;  // not back yet: DidEnterForeground follows
    case AppEvent::LowMemory:
      DropCaches();
      break;
  }
}

void AppLifecycle::Pause(AppEvent cause) {
  // A phone may send WillEnterBackground and then DidEnterBackground; without this check the
  // second would store the pause's own 0 as the kept scale.
  if (m_paused) return;
  m_paused = true;
  m_keptScale = Time::timeScale();
  Time::SetTimeScale(0.0f);
  Audio::Current().SetPaused(true);
  Haptics::Current().Stop();
  Log("AppLifecycle: paused (the app " + std::string(ToString(cause)) + ")");
}

void AppLifecycle::Resume(AppEvent cause) {
  if (!m_paused) return;
  m_paused = false;
  // A scale the game set while paused is its own decision; only the pause's 0 is undone.
  if (Time::timeScale() == 0.0f) Time::SetTimeScale(m_keptScale);
  Audio::Current().SetPaused(false);
  // If no frames ran while away, the next real frame would otherwise measure the whole break.
  m_assembly.RestartFrameClock();
  Log("AppLifecycle: resumed (the app " + std::string(ToString(cause)) + ")");
}

void AppLifecycle::DropCaches() {
  RenderSystem* render = m_assembly.render();
  if (render == nullptr) {
    Log("AppLifecycle: low memory; nothing is drawn, so no cache to drop");
    return;
  }
  const DroppedCaches d = render->DropCaches();
  Log("AppLifecycle: low memory; dropped " + std::to_string(d.meshes) + " GPU meshes, " +
      std::to_string(d.textures) + " GPU textures and " + std::to_string(d.sprites) +
      " painted sprites, rebuilt when next drawn");
}

}  // namespace engine
