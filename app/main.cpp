// The desktop game binary: the game, the engine showcase (--showcase) or a
// demo scene by name (--demo NAME).
#include <cstdio>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/OptionFiles.h"
#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tools/bot/Autopilot.h"
#include "tools/demos/Demo.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "swaystack: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%sDemos (--demo NAME):\n%s", app::HelpText().c_str(), demos::DemoList().c_str());
    return 0;
  }
  // Before anything runs: a file that could never be written, or one named
  // twice, would otherwise be found only at the end.
  const std::string files = app::CheckNamedFiles(parsed.options);
  if (!files.empty()) {
    std::fprintf(stderr, "swaystack: %s\n", files.c_str());
    return 2;
  }
  app::Host host(parsed.options);
  host.SetAutoplayBot([] { engine::GameObject::Create("Autopilot").AddComponent<bot::Autopilot>(); });
  try {
    return host.Run();
  } catch (const engine::StaleRefError& error) {
    // Callbacks catch their own; this one came from plain host code.
    std::fprintf(stderr, "swaystack: %s outside any callback\n", error.what());
    return 1;
  }
}
