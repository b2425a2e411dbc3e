// The desktop game binary. It runs the engine showcase until the game exists.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "swaystack: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", app::HelpText().c_str());
    return 0;
  }
  app::Host host(parsed.options);
  return host.Run();
}
