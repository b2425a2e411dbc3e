// The binary's soak run: --autoplay --levels N plays N levels in a row, level
// after level through the real next and retry buttons, and its report's last
// line lists every level played.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using test_support::ReadFile;
using test_support::ShellQuote;

class SoakTest : public ::testing::Test {
 protected:
  // The data folder lies in the test's temporary folder, so a run neither reads nor changes the
  // user's own saved data, and the SDL drivers need no screen or sound device. args goes to the
  // shell as it is, so callers must quote their paths.
  test_support::ChildResult Swaystack(const std::string& args) const {
    return test_support::RunCommand("XDG_DATA_HOME=" + ShellQuote(folder.File("data")) +
                                    " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                    ShellQuote(SWAYSTACK_BINARY) + " " + args);
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line ends and gives no empty line after the last one, so back() is the
    // summary.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test_support::TemporaryFolder folder;
};

TEST_F(SoakTest, ThreeLevelsInARowEndWithASummaryListingThree) {
  const std::string report = folder.File("soak.jsonl");
  // No --frames is given: the run has to stop by itself once the levels are played.
  const auto run = Swaystack("--headless --autoplay --levels 3 --report " + ShellQuote(report) + " --prefs " +
                             ShellQuote(folder.File("p.db")));
  ASSERT_EQ(run.code, 0) << run.output;
  const std::vector<std::string> lines = Lines(ReadFile(report));
  ASSERT_FALSE(lines.empty());
  int ends = 0;
  for (const std::string& line : lines) ends += line.find("\"type\":\"level_end\"") != std::string::npos ? 1 : 0;
  EXPECT_EQ(ends, 3) << "the run ends after the third level";

  const std::string& last = lines.back();
  // rfind from position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(last.rfind("{\"type\":\"summary\",", 0), 0u) << last;
  const std::size_t list = last.find(",\"levels\":[");
  ASSERT_NE(list, std::string::npos) << last;
  const std::string levels = last.substr(list);
  const std::regex entry(
      "\\{\"number\":(\\d+),\"name\":\"([^\"]*)\",\"result\":\"(completed|failed)\",\"finish_links\":(\\d+|null),"
      "\"links\":(\\d+),\"stairs\":(\\d+),\"stars\":(\\d+)\\}");
  // The matches point into levels, which must stay alive and unchanged as long as they are used.
  std::vector<std::smatch> entries;
  for (auto it = std::sregex_iterator(levels.begin(), levels.end(), entry); it != std::sregex_iterator(); ++it) {
    entries.push_back(*it);
  }
  ASSERT_EQ(entries.size(), 3u) << levels;
  const char* names[] = {"First steps", "Easy bends", "Rolling hills"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i][1].str(), std::to_string(i)) << "the next level each time";
    EXPECT_EQ(entries[i][2].str(), names[i]);
    EXPECT_EQ(entries[i][3].str(), "completed");
    // The first levels teach: nothing on them should cost the start's 8 links (pick-ups may add some).
    ASSERT_NE(entries[i][4].str(), "null");
    // The check for null comes first because stoi would throw on that text.
    EXPECT_GE(std::stoi(entries[i][4].str()), 8) << "all of the start's 8 links reached the finish";
    EXPECT_GE(std::stoi(entries[i][6].str()), 1) << "stair steps climbed";
  }
  // Memory is sampled after levels 1 and 3 but not 2, and a reading of 0 does not match.
  const std::regex memory("\"memory\":\\[\\{\"levels\":1,\"vmrss_kb\":[1-9]\\d*\\},\\{\"levels\":3,\"vmrss_kb\":[1-9]\\d*\\}\\]");
  EXPECT_TRUE(std::regex_search(levels, memory)) << levels;
  // The patterns above cover only parts of the line; this looks through all of it for badly
  // written numbers.
  for (const char* bad : {"nan", "inf", "-0.0000"}) EXPECT_EQ(last.find(bad), std::string::npos) << bad;
}

}  // namespace
