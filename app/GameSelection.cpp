/*
 * Turns the command line into a choice of level files, and that choice into a function that builds
 * the scene. ChooseGame finds and checks the files; GameSceneBuilder reads them again for the
 * levels themselves. A level named by the options shuts out the whole folder list, even when it
 * fails to load.
 */
#include "app/GameSelection.h"

#include <system_error>

#include "content/levels/LevelFile.h"
#include "content/scene/GameScene.h"
#include "engine/core/Log.h"

namespace app {

namespace fs = std::filesystem;

fs::path LevelFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = executable.parent_path() / "assets" / "levels";
    // With an error code passed in, a missing folder gives false instead of an exception, and the
    // source folder is used.
    if (fs::is_directory(beside, error)) return beside;
  }
  return fs::path(SWAYSTACK_SOURCE_LEVELS);
}

GameChoice ChooseGame(const Options& options) {
  GameChoice choice;
  choice.levelFolder = LevelFolder();
  content::LevelFileList list = content::ListLevelFiles(choice.levelFolder);
  for (const std::string& line : list.errors) engine::Log(line);
  choice.levelFiles = std::move(list.files);
  choice.multiPlayer = options.enemy;
  if (!options.levelPath.empty()) {
    choice.overrideLevel = options.levelPath;
    const content::LevelFileResult level = content::LoadLevelFile(choice.overrideLevel);
    for (const std::string& line : level.errors) engine::Log(line);
    choice.overrideLoads = level.Ok();
    if (!choice.overrideLoads) engine::Log("Host: --level " + options.levelPath + " was refused; the level counts as missing");
  }
  return choice;
}

std::function<void()> GameSceneBuilder(const GameChoice& choice) {
  content::GameSceneSettings settings;
  settings.multiPlayer = choice.multiPlayer;
  if (!choice.overrideLevel.empty()) {
    // A refused --level leaves the game with no level at all: it says
    // "Level is NULL" and keeps running.
    if (choice.overrideLoads) settings.overrideLevel = content::LoadLevelFile(choice.overrideLevel).level;
  } else {
    for (const fs::path& file : choice.levelFiles) {
      content::LevelFileResult level = content::LoadLevelFile(file);
      for (const std::string& line : level.errors) engine::Log(line);
      // A refused file is skipped and the later ones move up: if the second of three fails, the
      // first and third are played.
      if (level.Ok()) settings.levels.push_back(std::move(*level.level));
    }
  }
  // Holds its own copy of the settings, so it can run after this function has returned.
  return [settings] { content::BuildGameScene(settings); };
}

}  // namespace app
