#pragma once
// The platform's opener: SDL_OpenURL hands the address to the desktop's
// default handler (on Linux, xdg-open started directly, with no shell).
#include "engine/platform/UrlOpener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
 public:
  // A refusal by the platform logs one line and returns false.
  bool Open(const std::string& url) override;
};

}  // namespace engine
