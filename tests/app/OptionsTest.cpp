#include <gtest/gtest.h>

#include "app/Options.h"

using app::Options;
using app::ParseOptions;

TEST(Options, GoodCommandLines) {
  const auto r = ParseOptions({"--headless", "--frames", "120", "--seed", "7", "--prefs", "/tmp/p.db",
                               "--screenshot", "out.png", "--size", "1080x1920"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.prefsPath, "/tmp/p.db");
  EXPECT_EQ(r.options.screenshotPath, "out.png");
  EXPECT_EQ(r.options.width, 1080);
  EXPECT_EQ(r.options.height, 1920);
  EXPECT_FALSE(r.options.gles);
  EXPECT_TRUE(ParseOptions({"--gles", "--screenshot", "out.png"}).options.gles);
  EXPECT_TRUE(ParseOptions({}).ok());
}

TEST(Options, BadInputNamesTheOptionAndTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--frames"}, "option --frames: missing value"},
      {{"--frames", "-3"}, "option --frames: '-3' is not a whole number of frames (0 or more)"},
      {{"--frames", "12abc"}, "option --frames: '12abc' is not a whole number of frames (0 or more)"},
      {{"--seed", "x"}, "option --seed: 'x' is not a non-negative whole number"},
      {{"--prefs", "--headless"}, "option --prefs: missing value"},
      {{"--prefs", ""}, "option --prefs: the file name is empty"},
      {{"--size", "540"}, "option --size: '540' is not WIDTHxHEIGHT with each between 16 and 8192"},
      {{"--size", "0x960"}, "option --size: '0x960' is not WIDTHxHEIGHT with each between 16 and 8192"},
      {{"--screenshot", ""}, "option --screenshot: the file name is empty"},
      {{"--prefs", ""}, "option --prefs: the file name is empty"},
      {{"--fast"}, "unknown option '--fast' (see --help)"},
      {{"--level"}, "option --level: missing value"},
      {{"--level", ""}, "option --level: the file name is empty"},
      {{"--report", ""}, "option --report: the file name is empty"},
      {{"--report", "--headless"}, "option --report: missing value"},
      {{"--input", ""}, "option --input: the file name is empty"},
      {{"--record"}, "option --record: missing value"},
      {{"--record", ""}, "option --record: the file name is empty"},
      {{"--showcase", "--demo", "falling-body"},
       "option --demo: runs instead of the game, as --showcase does; give one of them"},
      {{"--showcase", "--level", "a.json"}, "option --level: plays the game, so it cannot go with --showcase"},
      {{"--enemy", "--demo", "falling-body"}, "option --enemy: plays the game, so it cannot go with --demo"},
      {{"--showcase", "--autoplay"}, "option --autoplay: plays the game, so it cannot go with --showcase"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(Options, ADemoIsNamedAndTheNameIsNeeded) {
  const auto r = ParseOptions({"--headless", "--demo", "falling-body", "--frames", "240"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.demo, "falling-body");
  EXPECT_EQ(r.options.frames, 240);
  EXPECT_TRUE(ParseOptions({}).options.demo.empty()) << "no demo: the showcase";
  EXPECT_EQ(ParseOptions({"--demo"}).error, "option --demo: missing value");
  EXPECT_EQ(ParseOptions({"--demo", "--headless"}).error, "option --demo: missing value");
  EXPECT_EQ(ParseOptions({"--demo", ""}).error, "option --demo: the name is empty");
}

// The game is the scene unless --showcase or --demo says otherwise; the
// game's own options and the run's files are taken as given.
TEST(Options, TheGameIsTheDefaultAndItsOptionsAreTaken) {
  const Options none = ParseOptions({}).options;
  EXPECT_FALSE(none.showcase);
  EXPECT_TRUE(none.demo.empty());
  EXPECT_FALSE(none.autoplay);
  EXPECT_FALSE(none.enemy);
  EXPECT_TRUE(none.levelPath.empty() && none.reportPath.empty() && none.inputPath.empty() && none.recordPath.empty());

  const auto game = ParseOptions({"--level", "my level.json", "--enemy", "--autoplay", "--report", "r.jsonl",
                                  "--input", "in.txt", "--record", "out.txt", "--headless"});
  ASSERT_TRUE(game.ok()) << game.error;
  EXPECT_EQ(game.options.levelPath, "my level.json");
  EXPECT_TRUE(game.options.enemy);
  EXPECT_TRUE(game.options.autoplay);
  EXPECT_EQ(game.options.reportPath, "r.jsonl");
  EXPECT_EQ(game.options.inputPath, "in.txt");
  EXPECT_EQ(game.options.recordPath, "out.txt");

  const auto showcase = ParseOptions({"--showcase", "--report", "r.jsonl", "--input", "in.txt"});
  ASSERT_TRUE(showcase.ok()) << showcase.error;
  EXPECT_TRUE(showcase.options.showcase) << "the files of a run go with any scene";
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = app::HelpText();
  for (const char* option : {"--headless", "--frames N", "--seed N", "--prefs FILE", "--screenshot FILE",
                             "--size WxH", "--gles", "--level FILE", "--enemy", "--autoplay", "--report FILE", "--input FILE",
                             "--record FILE", "--showcase", "--demo NAME", "--help"}) {
    EXPECT_NE(help.find("  " + std::string(option) + " "), std::string::npos) << option;
  }
}
