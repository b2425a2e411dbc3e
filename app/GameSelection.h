#pragma once
// What the game scene is built from, chosen by the command line: the level
// files in the order of play, the one level file --level names instead, and
// the two-chain mode. The host builds the scene through GameSceneBuilder, the
// one place that knows the content's builder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

struct GameChoice {
  std::filesystem::path levelFolder;
  std::vector<std::filesystem::path> levelFiles;  // sorted by file name: the order of play
  std::filesystem::path overrideLevel;            // --level, or empty
  bool overrideLoads = false;                     // --level read cleanly
  bool multiPlayer = false;                       // --enemy
};

// assets/levels beside the executable (where the build copies them and an
// install puts them), or else the source tree's.
std::filesystem::path LevelFolder();

// Lists the level files and checks the --level file; every line the level
// loader has to say goes to the log. Never fails: a missing or bad level
// file is the game's to count as missing.
GameChoice ChooseGame(const Options& options);

// Builds the game scene from the choice; empty while this build has no game scene.
std::function<void()> GameSceneBuilder(const GameChoice& choice);

}  // namespace app
