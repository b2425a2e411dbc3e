#include "engine/platform/SdlUrlOpener.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#define SWAYSTACK_SPAWN_XDG_OPEN 1
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#else
#include <SDL.h>
#endif

namespace engine {

SdlUrlOpener::SdlUrlOpener(std::string program) : m_program(std::move(program)) {}

SdlUrlOpener::~SdlUrlOpener() { ReapFinished(); }

void SdlUrlOpener::ReapFinished() {
#ifdef SWAYSTACK_SPAWN_XDG_OPEN
  // Never waits: a handler that runs the browser in the foreground may take
  // hours, and the game must not stall on it.
  std::erase_if(m_running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
#endif
}

bool SdlUrlOpener::Open(const std::string& url) {
#ifdef SWAYSTACK_SPAWN_XDG_OPEN
  ReapFinished();
  // As SDL does: a game started by Steam must not pass its overlay to the browser.
  std::vector<char*> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0) environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  std::string program = m_program;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp reports a failed exec (missing program, E2BIG) as its result.
  const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environment.data());
  if (error != 0) {
    Log("Device: could not start " + m_program + " for '" + ForLog(url) + "' (" + std::strerror(error) + ")");
    return false;
  }
  m_running.push_back(pid);
  return true;
#else
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log("Device: the platform could not open '" + ForLog(url) + "' (" + std::string(SDL_GetError()) + ")");
  return false;
#endif
}

}  // namespace engine
