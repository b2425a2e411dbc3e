#include <gtest/gtest.h>

#include "app/Options.h"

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
