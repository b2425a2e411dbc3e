/*
 * Drains SDL's event queue on each call, passing every event to the listener and folding those the
 * host cares about into flags.
 */
#include "engine/render/WindowEventPump.h"

#include <SDL2/SDL.h>

namespace engine {

WindowEvents WindowEventPump::Pump() {
  WindowEvents seen;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return seen;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (m_listener) m_listener(event);
    switch (event.type) {
      case SDL_QUIT: seen.quit = true; break;
      case SDL_KEYDOWN:
        // A held key sends repeats, which do not count as a press.
        if (event.key.repeat == 0) seen.keyPressed = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) seen.resized = true;
        break;
      default: break;
    }
  }
  return seen;
}

bool WindowEventPump::WindowPoints(SDL_Window* window, int& width, int& height) {
  // Without a window, width and height are left untouched.
  if (window == nullptr) return false;
  SDL_GetWindowSize(window, &width, &height);
  return width > 0 && height > 0;
}

}  // namespace engine
