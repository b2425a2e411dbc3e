// swaystack-levels: the level designer's checker.
//   swaystack-levels check FILE...
// loads each file as the game does, then reviews what loads (objects off the
// road, objects in each other's room, no way past as wide as the chain), and
// prints every problem as "file: field: problem". Exit 0 when every file is
// clean, 1 when any has a problem, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelReview.h"

namespace {

constexpr const char* kUsage = "usage: swaystack-levels check FILE...\n";

int Check(const std::vector<std::string>& files) {
  int problems = 0;
  for (const std::string& file : files) {
    const content::LevelFileResult result = content::LoadLevelFile(file);
    std::vector<std::string> lines = result.errors;
    if (result.level) {
      const std::vector<std::string> review = content::ReviewLevel(*result.level, file);
      lines.insert(lines.end(), review.begin(), review.end());
    }
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    if (lines.empty()) std::printf("%s: ok\n", file.c_str());
    problems += static_cast<int>(lines.size());
  }
  std::fprintf(stderr, "%zu file%s checked, %d problem%s\n", files.size(), files.size() == 1 ? "" : "s", problems,
               problems == 1 ? "" : "s");
  return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty() || args[0] != "check") {
    std::fprintf(stderr, "swaystack-levels: %s\n%s",
                 args.empty() ? "no command given" : ("unknown command '" + args[0] + "'").c_str(), kUsage);
    return 2;
  }
  if (args.size() == 1) {
    std::fprintf(stderr, "swaystack-levels: check needs at least one level file\n%s", kUsage);
    return 2;
  }
  return Check({args.begin() + 1, args.end()});
}
