#pragma once
// What the platform tells the app about its life: going to the background
// and coming back (a phone), the window's focus (the desktop), and a request
// to give memory back. The host's platform layer reports them and
// engine/runtime/AppLifecycle acts on them.
#include <string_view>

namespace engine {

enum class AppEvent {
  WillEnterBackground,
  DidEnterBackground,
  WillEnterForeground,
  DidEnterForeground,
  FocusLost,
  FocusGained,
  LowMemory,
};

// "will enter the background", "entered the background", ... for log lines.
constexpr std::string_view ToString(AppEvent event) {
  switch (event) {
    case AppEvent::WillEnterBackground: return "will enter the background";
    case AppEvent::DidEnterBackground: return "entered the background";
    case AppEvent::WillEnterForeground: return "will enter the foreground";
    case AppEvent::DidEnterForeground: return "entered the foreground";
    case AppEvent::FocusLost: return "lost the focus";
    case AppEvent::FocusGained: return "gained the focus";
    case AppEvent::LowMemory: return "is low on memory";
  }
  return "unknown";
}

}  // namespace engine
