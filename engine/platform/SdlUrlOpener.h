#pragma once
// The platform's opener. On the Linux desktop it starts xdg-open itself (with
// the address as its one argument, no shell) and says whether that worked:
// SDL_OpenURL starts it from a forked child that always reports success, even
// when xdg-open is missing or the address is too long to pass. Elsewhere
// (phones) SDL_OpenURL hands the address to the system, which answers itself.
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/platform/UrlOpener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
 public:
  // `program` is what starts the desktop's handler (looked up on PATH).
  explicit SdlUrlOpener(std::string program = "xdg-open");
  ~SdlUrlOpener() override;

  // True when the handler was started (on the desktop) or the system took
  // the address; what the handler then does is its own business. A failure
  // logs one line and returns false.
  bool Open(const std::string& url) override;

 private:
  void ReapFinished();

  std::string m_program;
  std::vector<pid_t> m_running;  // started and not yet waited for
};

}  // namespace engine
