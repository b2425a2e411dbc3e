#pragma once
// A process-wide service the host installs (audio output, haptics, analytics):
// Current() is the installed one, or a harmless fallback until then, so
// headless runs and tests need no set-up. The host keeps what it installs
// alive while it is installed; Install(nullptr) goes back to the fallback.
namespace engine {

template <typename Interface, typename Fallback>
class InstalledService {
 public:
  static void Install(Interface* service) { s_installed = service; }
  static Interface& Current() {
    if (s_installed) return *s_installed;
    static Fallback fallback;
    return fallback;
  }

 private:
  static inline Interface* s_installed = nullptr;
};

}  // namespace engine
