/*
 * Checks the parser that turns command-line words into a set of options or a single error text.
 * The tests hand ParseOptions a list of words without the program's name, then read the filled
 * options or compare the error string in full, so the wording of a message is part of what is
 * fixed here. Beyond single values they cover rules that span several words: scenes that exclude
 * each other, options that depend on others, and repeats. SafeAreaMisfit is checked apart from the
 * parser, because insets can only be judged against a known screen size. The tests share no state.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::Options;
using app::ParseOptions;

TEST(Options, GoodCommandLines) {
  // A value option takes the word right after it, while a flag such as --headless stands alone.
  const auto r = ParseOptions({"--headless", "--frames", "120", "--seed", "7", "--prefs", "/tmp/p.db",
                               "--screenshot", "out.png", "--size", "1080x1920"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.prefsPath, "/tmp/p.db");
  EXPECT_EQ(r.options.screenshotPath, "out.png");
  // 1080x1920 splits at the x into the width first and the height second.
  EXPECT_EQ(r.options.width, 1080);
  EXPECT_EQ(r.options.height, 1920);
  // --gles was not among the words above, so it must stay off; the next line gives the same flag
  // and expects it on.
  EXPECT_FALSE(r.options.gles);
  EXPECT_TRUE(ParseOptions({"--gles", "--screenshot", "out.png"}).options.gles);
  // An empty command line is valid, so no option may become mandatory without breaking a plain
  // start.
  EXPECT_TRUE(ParseOptions({}).ok());
}

TEST(Options, BadInputNamesTheOptionAndTheProblem) {
  // The error is the complete text, compared for equality, so a reworded message has to be changed
  // in the parser and here together.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A word starting with a dash is treated in two ways. After --prefs, '--headless' counts as the
  // next option, so the value is missing; after --frames, '-3' is taken as the value and then
  // refused as a number. A number must use up its whole word, so '12abc' is not read as 12.
  // '0x960' fails because a width of 0 is below 16. The rows with two scenes, or a game option
  // beside a scene, are each well formed word by word and fail only in combination.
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
      {{"--autoplay", "--levels"}, "option --levels: missing value"},
      {{"--autoplay", "--levels", "0"}, "option --levels: '0' is not a whole number of levels (1 or more)"},
      {{"--autoplay", "--levels", "3x"}, "option --levels: '3x' is not a whole number of levels (1 or more)"},
      {{"--levels", "3"}, "option --levels: the bot plays the levels, so it needs --autoplay"},
  };
  // No expected text is empty, so a command line that is wrongly accepted also shows up as a
  // mismatch. EXPECT keeps the loop going, so one wrong message does not hide the others.
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

TEST(Options, ADemoIsNamedAndTheNameIsNeeded) {
  const auto r = ParseOptions({"--headless", "--demo", "falling-body", "--frames", "240"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.demo, "falling-body");
  EXPECT_EQ(r.options.frames, 240);
  EXPECT_TRUE(ParseOptions({}).options.demo.empty()) << "no demo: the showcase";
  // An absent word and a following option both mean that no name was given. An explicit empty word
  // was given, so it gets its own message.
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

  // The space in "my level.json" must survive: the words arrive already separated, and the parser
  // may not split them again.
  const auto game = ParseOptions({"--level", "my level.json", "--enemy", "--autoplay", "--report", "r.jsonl",
                                  "--input", "in.txt", "--record", "out.txt", "--headless"});
  ASSERT_TRUE(game.ok()) << game.error;
  EXPECT_EQ(game.options.levelPath, "my level.json");
  EXPECT_TRUE(game.options.enemy);
  EXPECT_TRUE(game.options.autoplay);
  EXPECT_EQ(game.options.reportPath, "r.jsonl");
  EXPECT_EQ(game.options.inputPath, "in.txt");
  EXPECT_EQ(game.options.recordPath, "out.txt");

  // Unlike --level, --enemy and --autoplay, the report and input files are not tied to the game,
  // so they are accepted beside --showcase.
  const auto showcase = ParseOptions({"--showcase", "--report", "r.jsonl", "--input", "in.txt"});
  ASSERT_TRUE(showcase.ok()) << showcase.error;
  EXPECT_TRUE(showcase.options.showcase) << "the files of a run go with any scene";
}

TEST(Options, TheBotPlaysAsManyLevelsAsAsked) {
  // An unset count is kept apart from a number, so a caller can tell "not asked for" from a count
  // that was given.
  EXPECT_FALSE(ParseOptions({"--autoplay"}).options.levels.has_value()) << "one level, as before";
  const auto r = ParseOptions({"--headless", "--autoplay", "--levels", "500", "--report", "r.jsonl"});
  ASSERT_TRUE(r.ok()) << r.error;
  // Comparing the optional with a plain 500 also fails when it holds nothing, so no separate
  // has_value() check is needed.
  EXPECT_EQ(r.options.levels, 500);
  EXPECT_TRUE(r.options.autoplay);
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = app::HelpText();
  for (const char* option : {"--headless", "--frames N", "--seed N", "--prefs FILE", "--screenshot FILE",
                             "--size WxH", "--gles", "--level FILE", "--enemy", "--autoplay", "--levels N",
                             "--report FILE", "--input FILE", "--record FILE", "--showcase", "--demo NAME",
                             "--date YYYY-MM-DD", "--touch", "--safe-area T,B,L,R", "--help"}) {
    // The search text is two spaces, the option and one more space. "--touch" is sought as "
    // --touch ", so a mention in running text with a single space before it does not count as its
    // entry. An option added later is covered only once it is put in the list above.
    EXPECT_NE(help.find("  " + std::string(option) + " "), std::string::npos) << option;
  }
}

TEST(Options, TheDeviceOptionsAreTaken) {
  // 29 February exists in 2024 because the year divides by 4 and not by 100, so this also shows
  // that leap days are accepted.
  const auto r = ParseOptions({"--date", "2024-02-29", "--touch", "--safe-area", "88,68,0,12"});
  ASSERT_TRUE(r.ok()) << r.error;
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(r.options.date, (app::CalendarDay{2024, 2, 29}));
  EXPECT_TRUE(r.options.touch);
  // The order is top, bottom, left, right: 88 at the top, 68 at the bottom, 0 on the left and 12
  // on the right.
  EXPECT_EQ(r.options.safeArea, (app::SafeAreaOption{88, 68, 0, 12}));
  const Options none = ParseOptions({}).options;
  EXPECT_FALSE(none.date || none.touch || none.safeArea);
}

TEST(Options, BadDatesAndInsetsNameTheValueAndTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A date is judged in stages, and the message tells which one failed. The shape comes first:
  // '2024-1-05' has a one-digit month, so it is no date at all. Then the month must be 1 to 12,
  // and the day must exist in that month. 1900 divides by 100 but not by 400, so its February has
  // 28 days, like that of 2023. For the insets, '1,,2,3' does have four places, but an empty one
  // is not read as 0.
  const Case cases[] = {
      {{"--date"}, "option --date: missing value"},
      {{"--date", ""}, "option --date: '' is not a date written YYYY-MM-DD"},
      {{"--date", "2024/01/05"}, "option --date: '2024/01/05' is not a date written YYYY-MM-DD"},
      {{"--date", "2024-1-05"}, "option --date: '2024-1-05' is not a date written YYYY-MM-DD"},
      {{"--date", "2024-13-01"}, "option --date: '2024-13-01' has month 13; months run from 01 to 12"},
      {{"--date", "2024-00-10"}, "option --date: '2024-00-10' has month 0; months run from 01 to 12"},
      {{"--date", "2023-02-29"}, "option --date: '2023-02-29' is no day of the calendar: February 2023 has 28 days"},
      {{"--date", "1900-02-29"}, "option --date: '1900-02-29' is no day of the calendar: February 1900 has 28 days"},
      {{"--date", "2024-04-31"}, "option --date: '2024-04-31' is no day of the calendar: April 2024 has 30 days"},
      {{"--date", "0000-01-01"}, "option --date: '0000-01-01' has no year 0"},
      {{"--safe-area", "1,2,3"}, "option --safe-area: '1,2,3' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)"},
      {{"--safe-area", "1,2,3,4,5"}, "option --safe-area: '1,2,3,4,5' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)"},
      {{"--safe-area", "-1,0,0,0"}, "option --safe-area: '-1,0,0,0' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)"},
      {{"--safe-area", "a,0,0,0"}, "option --safe-area: 'a,0,0,0' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)"},
      {{"--safe-area", "1,,2,3"}, "option --safe-area: '1,,2,3' is not TOP,BOTTOM,LEFT,RIGHT, four whole numbers of pixels (0 or more)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
  // Left 540 plus right 540 is 1080, the full width. A sum equal to the screen's size is already
  // refused, not just a larger one.
  EXPECT_EQ(app::SafeAreaMisfit({0, 0, 540, 540}, 1080, 1920),
            "option --safe-area: '0,0,540,540' leaves nothing of the 1080 x 1920 screen (left + right is 1080 pixels)");
  EXPECT_EQ(app::SafeAreaMisfit({1000, 920, 0, 0}, 1080, 1920),
            "option --safe-area: '1000,920,0,0' leaves nothing of the 1080 x 1920 screen (top + bottom is 1920 pixels)");
  // 1000 + 919 leaves one row of 1920 and 0 + 1079 leaves one column of 1080. A single pixel is
  // enough to fit, and an empty text means no misfit.
  EXPECT_EQ(app::SafeAreaMisfit({1000, 919, 0, 1079}, 1080, 1920), "");
}

// A second value would silently win over the first (--frames 5 --frames 7
// ran 7 frames): every option, flags and other spellings too, is taken once.
TEST(Options, ARepeatedOptionIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The repeat is found before the second value is looked at: '--frames x' is reported as given
  // twice, not as a bad number. Giving the same value again is refused too. --help and -h count as
  // one option, and the message names the spelling that came second.
  const Case cases[] = {
      {{"--frames", "5", "--frames", "7"}, "option --frames: given twice; give it once"},
      {{"--frames", "5", "--seed", "1", "--frames", "x"}, "option --frames: given twice; give it once"},
      {{"--headless", "--headless"}, "option --headless: given twice; give it once"},
      {{"--report", "a.json", "--headless", "--report", "b.json"}, "option --report: given twice; give it once"},
      {{"--prefs", "a.db", "--prefs", "a.db"}, "option --prefs: given twice; give it once"},
      {{"--date", "2024-01-01", "--date", "2024-01-02"}, "option --date: given twice; give it once"},
      {{"--help", "-h"}, "option -h: given twice; give it once"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
  // --levels stands before the --autoplay it needs, so that dependency can only be judged once all
  // the words have been read.
  EXPECT_TRUE(ParseOptions({"--frames", "5", "--seed", "5", "--levels", "5", "--autoplay"}).ok())
      << "the same value for different options is fine";
}
