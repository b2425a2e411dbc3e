#pragma once
// Hand-made SDL events, as SDL would deliver them, for tests of the code
// that reads them: no window or device is needed. The only support file
// that sees SDL (scripts/check-layers allows it).
#include <SDL.h>

namespace test_support::sdl {

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false);
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0);
SDL_Event MouseMotion(int x, int y, Uint32 which = 0);
// x and y as SDL gives them for touches: 0 to 1 across the window, y down.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y);
SDL_Event ControllerAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value);
SDL_Event ControllerRemoved(SDL_JoystickID pad);
SDL_Event Window(Uint8 event, int width = 0, int height = 0);
// An event with nothing but its type.
SDL_Event OfType(Uint32 type);

}  // namespace test_support::sdl
