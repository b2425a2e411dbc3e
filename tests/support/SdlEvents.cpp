/*
 * Builds each event by starting from OfType and then filling in the union member that belongs to
 * that type. The caller must pass a type that fits the builder, since none of them checks it, and
 * nothing is pushed to SDL's queue.
 */
#include "tests/support/SdlEvents.h"

namespace test_support::sdl {

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat) {
  SDL_Event e = OfType(type);
  // Only the scancode is set, not the key symbol, so this suits code that reads physical keys.
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button, Uint32 which) {
  SDL_Event e = OfType(type);
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which) {
  SDL_Event e = OfType(SDL_MOUSEMOTION);
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e = OfType(type);
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event ControllerAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e = OfType(SDL_CONTROLLERAXISMOTION);
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event ControllerRemoved(SDL_JoystickID pad) {
  SDL_Event e = OfType(SDL_CONTROLLERDEVICEREMOVED);
  e.cdevice.which = pad;
  return e;
}

SDL_Event Window(Uint8 event, int width, int height) {
  SDL_Event e = OfType(SDL_WINDOWEVENT);
  // SDL gives data1 and data2 a meaning per window event; they are a width and height for size
  // changes.
  e.window.event = event;
  e.window.data1 = width;
  e.window.data2 = height;
  return e;
}

SDL_Event OfType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

}  // namespace test_support::sdl
