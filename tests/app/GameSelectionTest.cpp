// The game's choices from the command line: the level files in the order of
// play, found in the source tree when none lie beside the executable, and a
// --level file checked with every line of the loader logged.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSelection.h"
#include "engine/core/Log.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(GameSelection, TheLevelFilesComeInFileNameOrder) {
  // The test binary has no levels beside it: the source tree's are found.
  EXPECT_EQ(app::LevelFolder(), fs::path(SWAYSTACK_SOURCE_DIR) / "assets" / "levels");
  engine::LogCapture log;
  app::Options options;
  options.enemy = true;
  const app::GameChoice choice = app::ChooseGame(options);
  std::vector<std::string> names;
  for (const fs::path& file : choice.levelFiles) names.push_back(file.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"01-first-steps.json", "02-easy-bends.json", "03-rolling-hills.json",
                                             "04-side-to-side.json", "05-first-fire.json", "06-low-cuts.json",
                                             "07-crossfire.json", "08-narrow-way.json", "09-quick-steps.json",
                                             "10-lob-alley.json", "11-gauntlet.json", "12-final-climb.json"}));
  EXPECT_TRUE(choice.multiPlayer);
  EXPECT_TRUE(choice.overrideLevel.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GameSelection, ALevelFileIsCheckedAndABadOneIsSaidButNotRefused) {
  test_support::TemporaryFolder folder;
  const std::string bad = folder.File("bad.json");
  std::ofstream(bad) << "{\"name\": \"Broken\"}";
  const struct {
    std::string path;
    bool loads;
    std::vector<std::string> lines;
  } cases[] = {
      {(fs::path(SWAYSTACK_SOURCE_DIR) / "assets/levels/02-easy-bends.json").string(), true, {}},
      {folder.File("none.json"), false,
       {folder.File("none.json") + ": (file): cannot be opened: no such file",
        "Host: --level " + folder.File("none.json") + " was refused; the level counts as missing"}},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    app::Options options;
    options.levelPath = c.path;
    const app::GameChoice choice = app::ChooseGame(options);
    EXPECT_EQ(choice.overrideLevel, fs::path(c.path));
    EXPECT_EQ(choice.overrideLoads, c.loads) << c.path;
    EXPECT_EQ(log.Lines(), c.lines);
  }
  engine::LogCapture log;
  app::Options options;
  options.levelPath = bad;
  EXPECT_FALSE(app::ChooseGame(options).overrideLoads);
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines().front().rfind(bad + ": ", 0), 0u) << "the loader's own line: " << log.Lines().front();
  EXPECT_EQ(log.Lines().back(), "Host: --level " + bad + " was refused; the level counts as missing");
}

}  // namespace
