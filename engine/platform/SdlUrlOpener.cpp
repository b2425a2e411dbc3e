#include "engine/platform/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log("Device: the platform could not open '" + url + "' (" + std::string(SDL_GetError()) + ")");
  return false;
}

}  // namespace engine
