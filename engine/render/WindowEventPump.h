#pragma once
// The desktop event loop's inside: takes SDL's queued events between frames
// and hands each to a listener (the input backend), and tells the host what
// concerns it: a request to quit (the window closed, Ctrl+C), a resize, a
// key press. Kept here so that the host itself never sees SDL.
#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowEvents {
  bool quit = false;
  bool resized = false;
  bool keyPressed = false;  // any key went down
};

class WindowEventPump {
 public:
  using Listener = std::function<void(const SDL_Event&)>;

  void SetListener(Listener listener) { m_listener = std::move(listener); }
  // Takes every queued event. Needs SDL video running (a window device).
  WindowEvents Pump();

  // The window's size in SDL's points (mouse units); false for no window.
  static bool WindowPoints(SDL_Window* window, int& width, int& height);

 private:
  Listener m_listener;
};

}  // namespace engine
