/*
 * Turns each haptic request into one SDL rumble call: Impact and Notify look up a fixed pattern,
 * and Rumble plays it on whatever FindController returns. The open handle stays in Impl between
 * requests until it is found detached or the object is destroyed. Everything rests on the
 * constructor having started SDL's game controller subsystem; if that failed, FindController
 * returns null and requests do nothing.
 */
#include "engine/platform/GamepadRumbleHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

struct GamepadRumbleHaptics::Impl {
  bool subsystemStarted = false;
  SDL_GameController* controller = nullptr;
  // Limits the failure message to one per opened controller; CloseController clears it, so the
  // next one opened can be reported too.
  bool warnedCannotRumble = false;

  SDL_GameController* FindController();
  void CloseController();
};

SDL_GameController* GamepadRumbleHaptics::Impl::FindController() {
  if (!subsystemStarted) return nullptr;
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  // The stale handle is closed before the scan overwrites the pointer, or it would leak.
  CloseController();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Other joysticks share this index range and are skipped. A controller that fails to open
    // leaves null, and the scan moves on.
    if (!SDL_IsGameController(i)) continue;
    controller = SDL_GameControllerOpen(i);
    if (controller) break;
  }
  return controller;
}

void GamepadRumbleHaptics::Impl::CloseController() {
  if (controller) SDL_GameControllerClose(controller);
  controller = nullptr;
  warnedCannotRumble = false;
}

GamepadRumbleHaptics::GamepadRumbleHaptics() : m_impl(std::make_unique<Impl>()) {
  // SDL counts subsystem starts, so this pairs with the quit below even when
  // the host has started game controllers itself.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log("Haptics: game controllers are unavailable (" + std::string(SDL_GetError()) + "); no rumble");
    return;
  }
  m_impl->subsystemStarted = true;
}

GamepadRumbleHaptics::~GamepadRumbleHaptics() {
  // The handle must be closed while its subsystem still runs, so this comes before the quit.
  m_impl->CloseController();
  if (m_impl->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadRumbleHaptics::Impact(HapticImpact impact) { Rumble(PatternFor(impact)); }

void GamepadRumbleHaptics::Notify(HapticNotification notification) { Rumble(PatternFor(notification)); }

// A rumble of nothing for no time ends the one running.
void GamepadRumbleHaptics::Stop() {
  // Uses the open handle directly, not FindController, so stopping never opens a controller.
  if (m_impl->controller && SDL_GameControllerGetAttached(m_impl->controller)) {
    SDL_GameControllerRumble(m_impl->controller, 0, 0, 0);
  }
}

bool GamepadRumbleHaptics::HasController() { return m_impl->FindController() != nullptr; }

RumblePattern GamepadRumbleHaptics::PatternFor(HapticImpact impact) {
  switch (impact) {
    // Low motor, high motor, milliseconds: 0x1800 is 6144 of 65535, about 9% strength, and 0x3000
    // about 19%, for 25 ms.
    case HapticImpact::Light: return {0x1800, 0x3000, 25};
    case HapticImpact::Medium: return {0x4000, 0x6000, 45};
    case HapticImpact::Heavy: return {0x9000, 0xA000, 70};
  }
  return {};
}

RumblePattern GamepadRumbleHaptics::PatternFor(HapticNotification notification) {
  // Success rides the bright, fast motor; an error leans on the dull one, longer.
  switch (notification) {
    case HapticNotification::Success: return {0x2800, 0x8000, 120};
    case HapticNotification::Error: return {0xC000, 0x3000, 250};
  }
  return {};
}

void GamepadRumbleHaptics::Rumble(const RumblePattern& pattern) {
  // PatternFor's all-zero result stops here; passed on to SDL, it would cut off a rumble still
  // running.
  if (pattern.durationMs == 0) {
    Log("Haptics: request of an unknown kind ignored");
    return;
  }
  SDL_GameController* controller = m_impl->FindController();
  if (!controller) return;
  if (SDL_GameControllerRumble(controller, pattern.lowFrequency, pattern.highFrequency, pattern.durationMs) == 0) {
    return;
  }
  if (!m_impl->warnedCannotRumble) {
    // SDL may return null for the name, which std::string must not be built from.
    const char* name = SDL_GameControllerName(controller);
    Log("Haptics: controller '" + std::string(name ? name : "unnamed") + "' cannot rumble (" +
        std::string(SDL_GetError()) + ")");
  }
  m_impl->warnedCannotRumble = true;
}

}  // namespace engine
