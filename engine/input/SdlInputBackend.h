#pragma once
// Turns SDL's events into input: keys into the InputState, the mouse's left
// button and touches into fingers (and into pointer events for the user
// interface, through the pointer target the host connects), game controllers'
// left sticks into the two gamepads. The host calls HandleEvent from its
// event loop, before the frame.
//
// Screen points start at the bottom-left with y up: SDL's top-left mouse
// points are flipped and scaled to pixels, and touch fractions are scaled to
// the window's pixels. Finger ids are small numbers, the lowest free one for
// each new touch, so on the desktop the mouse is finger 0. Mouse events SDL
// makes up from touches are skipped (the touch itself is used). Losing the
// window focus lets go of every key and of the mouse.
//
// The app's lifecycle (SDL_APP_* events, and the window's focus on the
// desktop) goes to onAppEvent, for the engine's AppLifecycle; a window
// resize (resized or size changed) sets the new size here and goes to
// onScreenResized.
//
// Touch only (a phone, or --touch on the desktop): no keyboard steering and
// no gamepads. Keys other than Enter, Space, Escape and the back button are
// not read, and controllers' sticks are ignored; the mouse stays a finger.
//
// Game controllers take the gamepad slots 0 and 1 in the order they appear
// (device added, or the first event of one); a removed one frees its slot.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/AppEvent.h"

union SDL_Event;

namespace engine {

class InputState;

class SdlInputBackend {
 public:
  struct PointerTarget {
    std::function<void(int pointerId, const Vector2& screenPosition)> down;
    std::function<void(int pointerId, const Vector2& screenPosition)> move;
    std::function<void(int pointerId, const Vector2& screenPosition)> up;
  };

  explicit SdlInputBackend(InputState& state);
  ~SdlInputBackend();
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void SetPointerTarget(PointerTarget target);
  // The window's size in SDL's mouse units (points) and in pixels; both
  // positive, or the call logs one line and changes nothing.
  void SetWindowSize(int widthPoints, int heightPoints, int widthPixels, int heightPixels);
  void SetScreenSize(int widthPixels, int heightPixels) {
    SetWindowSize(widthPixels, heightPixels, widthPixels, heightPixels);
  }
  // Called with the new size in pixels when the window is resized.
  std::function<void(int widthPixels, int heightPixels)> onScreenResized;
  // Called for each lifecycle event of the app.
  std::function<void(AppEvent event)> onAppEvent;

  void SetTouchOnly(bool touchOnly);
  bool touchOnly() const;

  // True when the event was one this backend uses.
  bool HandleEvent(const SDL_Event& event);

 private:
  bool App(AppEvent event);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
