// The run report: its lines, its summary of the level played, its strings
// escaped, and its file written whole or not at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PlayReport.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using app::PlayReport;
using game::Cause;
using game::GameEventFields;
using game::LevelCreated;
using game::LevelEnded;
using game::Owner;

// Works for any event type with these five members. They are set by name, so the order in which
// the event declares them does not matter.
template <typename Change>
Change Links(Owner owner, Cause cause, long long link, long long count, long long size) {
  Change e;
  e.owner = owner, e.cause = cause, e.link = link, e.count = count, e.size = size;
  return e;
}
// Fixes the link at 2 and the count at 1, for tests in which only the owner, the cause and the
// remaining size matter.
game::LinksLost Lost(Owner owner, Cause cause, long long size) { return Links<game::LinksLost>(owner, cause, 2, 1, size); }

// The folder's entries by name, sorted; a temporary's random tail is cut off
// after its pid, so the names can be compared.
std::vector<std::string> Names(const test_support::TemporaryFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    std::string name = entry.path().filename().string();
    // For ".spilled.json.tmp-123-abc" the mark is found at 13, so tmp + 5 = 18 is the first digit
    // of the pid. Searching for the dash from there skips the one before the pid, and the name
    // becomes ".spilled.json.tmp-123". Without a later dash the find gives npos and substr keeps
    // the whole name.
    const std::size_t tmp = name.find(".tmp-");
    if (tmp != std::string::npos) name = name.substr(0, name.find('-', tmp + 5));
    names.push_back(name);
  }
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlayReport, StringsAreEscapedAndBrokenUtf8IsReplaced) {
  // The text with a nul is built with its length, 8, because a plain literal would end at the nul.
  // Broken UTF-8 gives one replacement character per bad byte, not one per sequence: the cut-off
  // two bytes give two, and the three bytes of the encoded surrogate give three. The bytes c0 af
  // are a two-byte spelling of '/', which UTF-8 forbids, so they must not come out as a slash.
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\levels", "\"C:\\\\levels\""},
      {"two\nlines\ttab\r", "\"two\\nlines\\ttab\\r\""},
      {std::string("nul\0here", 8), "\"nul\\u0000here\""},
      {"\x01\x1f\x7f\b\f", "\"\\u0001\\u001f\\u007f\\b\\f\""},
      {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xb2", "\"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xb2\""},  // whole UTF-8 kept
      {"bad \xff byte", "\"bad \\ufffd byte\""},
      {"cut \xe2\x86", "\"cut \\ufffd\\ufffd\""},
      {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(app::JsonString(c.text), c.json) << c.text;
}

TEST(PlayReport, NumbersHaveFourDecimals) {
  EXPECT_EQ(app::JsonNumber(0.008333333), "0.0083");
  EXPECT_EQ(app::JsonNumber(34.5), "34.5000");
  // At four decimals this value rounds to zero, where ordinary formatting would keep the sign and
  // give "-0.0000".
  EXPECT_EQ(app::JsonNumber(-0.00001), "0.0000") << "no negative zero";
  EXPECT_EQ(app::JsonNumber(-2.25), "-2.2500");
  // JSON has no spelling for NaN or infinity, so null keeps the line parseable.
  EXPECT_EQ(app::JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(app::JsonNumber(std::numeric_limits<double>::infinity()), "null");
}

TEST(PlayReport, EachEventIsOneLineAndTheSummarySaysHowTheLevelWent) {
  PlayReport report;
  report.Add(0, 0.0, LevelCreated{2, "Hills \"and\" stairs"});
  report.Add(3, 0.025, game::ProgressionEntered{game::Level::Progression::LevelReady});
  report.Add(120, 1.0, Links<game::LinksLost>(Owner::Player_1, Cause::Blocker, 6, 3, 9));
  report.Add(121, 1.0083, Links<game::LinksGained>(Owner::Player_2, Cause::Pickup, 29, 1, 30));
  // The event's own fields "type", "time" and "frame" would clash with the keys that open each
  // line, so they are written with a leading underscore. "fine" clashes with nothing and keeps its
  // name.
  report.Add(122, 1.0167, "odd", {{"type", std::string("x")}, {"time", 1.5}, {"frame", true}, {"fine", false}});
  // The totals are the frames, the seconds and the inputs, in that order, as the end of the
  // summary line shows.
  const PlayReport::Totals totals{600, 5.0, 7};
  EXPECT_FALSE(report.levelEnded());
  EXPECT_EQ(report.Text(totals),
            "{\"frame\":0,\"time\":0.0000,\"type\":\"level\",\"number\":2,\"name\":\"Hills \\\"and\\\" stairs\"}\n"
            "{\"frame\":3,\"time\":0.0250,\"type\":\"progression\",\"state\":\"LevelReady\"}\n"
            "{\"frame\":120,\"time\":1.0000,\"type\":\"links_lost\",\"owner\":1,\"cause\":\"blocker\",\"link\":6,"
            "\"count\":3,\"size\":9}\n"
            "{\"frame\":121,\"time\":1.0083,\"type\":\"links_gained\",\"owner\":2,\"cause\":\"pickup\",\"link\":29,"
            "\"count\":1,\"size\":30}\n"
            "{\"frame\":122,\"time\":1.0167,\"type\":\"odd\",\"_type\":\"x\",\"_time\":1.5000,\"_frame\":true,"
            "\"fine\":false}\n"
            "{\"type\":\"summary\",\"level\":{\"number\":2,\"name\":\"Hills \\\"and\\\" stairs\"},"
            "\"result\":\"unfinished\",\"links\":9,\"seconds\":5.0000,\"frames\":600,\"inputs\":7}\n")
      << "the second chain's gain (owner 2) does not count as the player's links";
  // Five events were added; the summary line is not counted as one.
  EXPECT_EQ(report.eventCount(), 5u);
  // This sentence is for people, not for a JSON reader: the quotes in the name stay unescaped and
  // the time has three decimals instead of four.
  EXPECT_EQ(report.Describe(5.0), "swaystack: level 2 \"Hills \"and\" stairs\" unfinished, 9 links left, 5.000 s played");
}

TEST(PlayReport, TheLevelsEndGivesTheResultAndALaterLevelStartsAfresh) {
  // Each expected summary is only the start of the line, up to the links. In the row with levels A
  // and B, the creation of B clears A's result and its 4 links. Links are null, not 0, until an
  // event of the current level tells how many there are.
  const struct {
    std::vector<game::GameEvent> events;
    std::string summary;
  } cases[] = {
      {{}, "{\"type\":\"summary\",\"level\":null,\"result\":\"unfinished\",\"links\":null,"},
      {{LevelCreated{0, "Gentle start"}, LevelEnded{true, 12}},
       "{\"type\":\"summary\",\"level\":{\"number\":0,\"name\":\"Gentle start\"},\"result\":\"completed\",\"links\":12,"},
      {{LevelCreated{1, "S-curves"}, Lost(Owner::Player_1, Cause::None, 1), LevelEnded{false, 0}},
       "{\"type\":\"summary\",\"level\":{\"number\":1,\"name\":\"S-curves\"},\"result\":\"failed\",\"links\":0,"},
      {{LevelCreated{0, "A"}, LevelEnded{true, 4}, LevelCreated{1, "B"}},
       "{\"type\":\"summary\",\"level\":{\"number\":1,\"name\":\"B\"},\"result\":\"unfinished\",\"links\":null,"},
      {{LevelCreated{0, "A"}},
       "{\"type\":\"summary\",\"level\":{\"number\":0,\"name\":\"A\"},\"result\":\"unfinished\",\"links\":null,"},
  };
  for (const auto& c : cases) {
    PlayReport report;
    for (const game::GameEvent& e : c.events) report.Add(1, 0.0, e);
    // A line in words only is written, never read: not even one that looks like a level's end.
    report.Add(1, 0.0, "level_end", {{"result", std::string("sideways")}, {"links", 7LL}});
    const std::string summary = report.SummaryLine({1, 0.0, 0});
    // Only as many characters as the expected text has are compared, which leaves out the seconds,
    // frames and inputs that follow.
    EXPECT_EQ(summary.substr(0, c.summary.size()), c.summary) << summary;
  }
  PlayReport done;
  done.Add(0, 0.0, LevelCreated{0, "Gentle start"});
  done.Add(900, 7.5, LevelEnded{true, 1});
  EXPECT_TRUE(done.levelEnded());
  // The time is the 9.5 passed in, not the 7.5 at which the level ended, and a single link is
  // written "1 link".
  EXPECT_EQ(done.Describe(9.5), "swaystack: level 0 \"Gentle start\" completed, 1 link left, 9.500 s played");
  EXPECT_EQ(PlayReport().Describe(1.0), "") << "no level, nothing to say";
}

// A run of several levels: each one that ended, in order, with the stair
// steps that took player 1's links (not the enemy's, not a blocker's), the
// links at the finish and at the end, and the stars; a level still running
// is not listed.
TEST(PlayReport, TheSummaryListsEveryLevelThatEnded) {
  PlayReport report;
  report.Add(0, 0.0, LevelCreated{0, "Gentle start"});
  report.Add(10, 1.0, Lost(Owner::Player_1, Cause::Blocker, 6));
  report.Add(20, 2.0, game::FinishReached{Owner::Player_1});
  // The links at the finish are handed in separately, while the level is still running, and end up
  // as its "finish_links".
  report.SetFinishLinks(6);
  // Two losses on stairs give "stairs":2. The blocker's loss above and player 2's loss below must
  // not raise that number, and player 2's size of 9 must not replace the player's 3.
  for (long long size : {5LL, 3LL}) report.Add(30, 3.0, Lost(Owner::Player_1, Cause::Stair, size));
  report.Add(31, 3.0, Lost(Owner::Player_2, Cause::Stair, 9));
  report.Add(40, 4.0, LevelEnded{true, 3});
  // The stars go to the level that ended last, so this has to come after that level's LevelEnded
  // and before the next one ends.
  report.SetLastLevelStars(2);
  report.AddMemorySample(1, 30000);
  report.Add(50, 5.0, LevelCreated{1, "S-curves"});
  // This level ended without a finish, so its "finish_links" must be null and its stars 0, with
  // nothing carried over from the level before.
  report.Add(60, 6.0, LevelEnded{false, 0});
  report.Add(70, 7.0, LevelCreated{1, "S-curves"});
  EXPECT_EQ(report.levelsEnded(), 2u);
  const std::string summary = report.SummaryLine({80, 8.0, 0});
  const std::string listed =
      ",\"levels\":[{\"number\":0,\"name\":\"Gentle start\",\"result\":\"completed\",\"finish_links\":6,"
      "\"links\":3,\"stairs\":2,\"stars\":2},"
      "{\"number\":1,\"name\":\"S-curves\",\"result\":\"failed\",\"finish_links\":null,\"links\":0,"
      "\"stairs\":0,\"stars\":0}],\"memory\":[{\"levels\":1,\"vmrss_kb\":30000}]}\n";
  // The sizes are unsigned: were the summary shorter than the expected tail, the subtraction below
  // would wrap round and substr would throw.
  ASSERT_GE(summary.size(), listed.size());
  EXPECT_EQ(summary.substr(summary.size() - listed.size()), listed) << summary;
  EXPECT_NE(summary.find("\"result\":\"unfinished\""), std::string::npos) << "the last level is still running";
}

// Each loss carries its cause to its line in the words of the report, and
// only the stair steps count as the level's stairs.
TEST(PlayReport, EachLossSaysItsCause) {
  const struct {
    Cause cause;
    const char* word;
    int stairs;
  } cases[] = {{Cause::Blocker, "blocker", 0}, {Cause::Stair, "stair", 1}, {Cause::Bullet, "bullet", 0},
               {Cause::None, "", 0}};
  for (const auto& c : cases) {
    PlayReport report;
    report.Add(0, 0.0, LevelCreated{0, "A"});
    // The loss takes 5 links but may add only 1 to the stairs, because steps are counted by event
    // and not by links.
    report.Add(5, 0.5, Links<game::LinksLost>(Owner::Player_1, c.cause, 3, 5, 4));
    report.Add(9, 0.75, LevelEnded{true, 4});
    const std::string text = report.Text({10, 1.0, 0});
    EXPECT_NE(text.find("{\"frame\":5,\"time\":0.5000,\"type\":\"links_lost\",\"owner\":1,\"cause\":\"" +
                        std::string(c.word) + "\",\"link\":3,\"count\":5,\"size\":4}\n"),
              std::string::npos)
        << text;
    // The comma after the number makes the match exact, so 1 is not found inside 10.
    EXPECT_NE(text.find("\"stairs\":" + std::to_string(c.stairs) + ","), std::string::npos) << text;
  }
}

// A long run's events go to a file beside the report as they come; the report
// written at the end is byte for byte the one kept in memory would be.
TEST(PlayReport, ALongRunSpillsItsEventsAndWritesTheSameReport) {
  test_support::TemporaryFolder folder;
  app::PlayReport kept, spilled;
  // Set before the first event is added, so both reports receive the same 3000 events and differ
  // only in where they keep them.
  spilled.SpillBeside(folder.File("spilled.json"));
  const app::PlayReport::Totals totals{90000, 750.0, 3};
  for (std::uint64_t frame = 1; frame <= 3000; ++frame) {
    const game::GameEventFields fields{{"owner", 1LL}, {"link", static_cast<long long>(frame % 25)}, {"cause", "gong"}};
    kept.Add(frame, static_cast<double>(frame) / 120.0, "links_gained", fields);
    spilled.Add(frame, static_cast<double>(frame) / 120.0, "links_gained", fields);
  }
  // Without this check a larger kSpillBytes could leave the run too short to spill, and the
  // comparison of the files would prove nothing.
  ASSERT_GT(kept.Text(totals).size(), 2 * app::PlayReport::kSpillBytes) << "long enough to spill twice";
  // After a spill, Text gives only the events still in memory and the summary; the extra 1024
  // bytes leave room for that last part.
  EXPECT_LT(spilled.Text(totals).size(), app::PlayReport::kSpillBytes + 1024) << "memory holds only the last lines";
  EXPECT_EQ(Names(folder), std::vector<std::string>{".spilled.json.tmp-" + std::to_string(getpid())})
      << "the events wait in the report's own temporary";
  std::string error;
  ASSERT_TRUE(kept.WriteTo(folder.File("kept.json"), totals, error)) << error;
  ASSERT_TRUE(spilled.WriteTo(folder.File("spilled.json"), totals, error)) << error;
  EXPECT_EQ(test_support::ReadFile(folder.File("spilled.json")), test_support::ReadFile(folder.File("kept.json")));
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"kept.json", "spilled.json"})) << "the spill became the report";

  // A spill that cannot be written: the report is refused, and nothing is left behind.
  app::PlayReport lost;
  // Add reports no failure, so a spill that could not be opened comes to light only when WriteTo
  // is called at the end.
  lost.SpillBeside(folder.File("missing/lost.json"));
  for (std::uint64_t frame = 1; frame <= 3000; ++frame) lost.Add(frame, 0.0, "level_end", {});
  EXPECT_FALSE(lost.WriteTo(folder.File("missing/lost.json"), totals, error));
  EXPECT_EQ(error, "its folder '" + folder.File("missing") + "' does not exist");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"kept.json", "spilled.json"}));
}

}  // namespace
