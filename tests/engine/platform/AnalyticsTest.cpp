/*
 * Checks the analytics backends by sending them reports and comparing what they kept or wrote. The
 * in-memory recorder is compared event by event, and the JSON lines writer is checked by reading
 * its file back from a fresh folder per test. A FixedClock supplies the event times, so whole
 * lines can be compared as text, and LogCapture collects the log lines that failed writes cause.
 * The installed backend is shared by the whole process, so the test that changes it puts the
 * built-in one back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/RecordingAnalytics.h"
#include "tests/engine/platform/DeviceTestFolder.h"

namespace engine {
namespace {

constexpr std::int64_t kMoment = 1709806272345;  // 2024-03-07T10:11:12.345Z

// Splits at line breaks and leaves the breaks out: "a\nb\n" gives "a" and "b", with start ending
// at 4, the size of the text. Text after the last break is not returned but fails the expectation,
// so a half-written record shows up in any test that uses this. Empty text gives no lines and
// passes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the file must end with a line break";
  return lines;
}

TEST(RecordingAnalyticsTest, KeepsEveryReportInOrder) {
  RecordingAnalytics analytics;
  analytics.GameStart("0");
  analytics.GameFinish(false, 0, "0", {});
  analytics.GameFinish(true, 120, "1", {{"stars", "3"}});
  const std::vector<AnalyticsEvent> expected{
      {"GameStart", "0", false, 0, {}},
      {"GameFinish", "0", false, 0, {}},
      {"GameFinish", "1", true, 120, {{"stars", "3"}}},
  };
  EXPECT_EQ(analytics.Events(), expected);
  analytics.Clear();
  EXPECT_TRUE(analytics.Events().empty());
}

TEST(AnalyticsTest, CurrentDropsReportsUntilABackendIsInstalled) {
  // Passing null brings back the built-in backend, so the test does not depend on what was
  // installed before it.
  Analytics::Install(nullptr);
  Analytics& fallback = Analytics::Current();
  EXPECT_NE(dynamic_cast<NoAnalytics*>(&fallback), nullptr);
  RecordingAnalytics mine;
  Analytics::Install(&mine);
  Analytics::Current().GameStart("4");
  EXPECT_EQ(mine.Events().size(), 1u);
  // Current() hands out the installed object itself, so mine must be uninstalled before it goes
  // out of scope. The address check shows that the same built-in object returns, not a new one.
  Analytics::Install(nullptr);
  EXPECT_EQ(&Analytics::Current(), &fallback);
}

TEST(JsonLinesAnalyticsTest, WritesOneObjectPerLineWithEventTimeAndFields) {
  DeviceTestFolder folder;
  FixedClock clock({2024, 3, 7}, kMoment);
  JsonLinesAnalytics analytics(folder.File("analytics.jsonl"), &clock);
  analytics.GameStart("0");
  // 61000 ms is one minute and one second, which moves 10:11:12.345 to 10:12:13.345. The later
  // lines must carry the new time, so the clock has to be read for each report.
  clock.SetUnixMillis(kMoment + 61000);
  analytics.GameFinish(false, 0, "0", {});
  // The properties are passed as mode, coins but expected as coins, mode: the file lists them in
  // key order.
  analytics.GameFinish(true, 250, "7", {{"mode", "two chains"}, {"coins", "12"}});
  EXPECT_EQ(DeviceTestFolder::Read(folder.File("analytics.jsonl")),
            R"({"event":"GameStart","time":"2024-03-07T10:11:12.345Z","level":"0"})"
            "\n"
            R"({"event":"GameFinish","time":"2024-03-07T10:12:13.345Z","completed":false,"score":0,"level":"0","properties":{}})"
            "\n"
            R"({"event":"GameFinish","time":"2024-03-07T10:12:13.345Z","completed":true,"score":250,"level":"7","properties":{"coins":"12","mode":"two chains"}})"
            "\n");
}

TEST(JsonLinesAnalyticsTest, HostileTextStaysInsideItsOwnLine) {
  DeviceTestFolder folder;
  FixedClock clock({2024, 3, 7}, 0);
  JsonLinesAnalytics analytics(folder.File("a.jsonl"), &clock);
  // A raw line break here would start a second line that looks like a real event. The expected
  // text is a raw string, so its \n is a backslash and a letter, the escaped form.
  analytics.GameStart("1\n{\"event\":\"forged\"}");
  analytics.GameFinish(false, -3, "\"\\", {{"key\nwith break", "\x01\xff"}});
  const std::vector<std::string> lines = Lines(DeviceTestFolder::Read(folder.File("a.jsonl")));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"GameStart","time":"1970-01-01T00:00:00.000Z","level":"1\n{\"event\":\"forged\"}"})");
  EXPECT_EQ(lines[1],
            R"({"event":"GameFinish","time":"1970-01-01T00:00:00.000Z","completed":false,"score":-3,"level":"\"\\","properties":{"key\nwith break":"\u0001\ufffd"}})");
}

TEST(JsonLinesAnalyticsTest, LaterRunsAppendToTheSameFile) {
  DeviceTestFolder folder;
  FixedClock clock({2024, 3, 7}, kMoment);
  // Each writer below is a temporary that is gone before the next one starts, so the second has to
  // open an existing file and keep its content.
  const std::string path = folder.File("analytics.jsonl");
  { JsonLinesAnalytics(path, &clock).GameStart("0"); }
  { JsonLinesAnalytics(path, &clock).GameStart("1"); }
  const std::vector<std::string> lines = Lines(DeviceTestFolder::Read(path));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("level":"0")"), std::string::npos);
  EXPECT_NE(lines[1].find(R"("level":"1")"), std::string::npos);
}

TEST(JsonLinesAnalyticsTest, LineCutShortByACrashDoesNotSwallowTheNextReport) {
  DeviceTestFolder folder;
  const std::string path = folder.File("analytics.jsonl");
  // The fragment has no line break at its end. The writer must add one before its own record;
  // otherwise both would merge into one unreadable line and the count below would be 1.
  DeviceTestFolder::Write(path, R"({"event":"GameSta)");
  FixedClock clock({2024, 3, 7}, kMoment);
  JsonLinesAnalytics(path, &clock).GameStart("2");
  const std::vector<std::string> lines = Lines(DeviceTestFolder::Read(path));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"GameSta)");
  EXPECT_EQ(lines[1], R"({"event":"GameStart","time":"2024-03-07T10:11:12.345Z","level":"2"})");
}

TEST(JsonLinesAnalyticsTest, UnwritableFileLogsOnceAndRecoversWhenItCanWrite) {
  DeviceTestFolder folder;
  const std::string missingFolder = folder.File("not-yet");
  const std::string path = missingFolder + "/analytics.jsonl";
  FixedClock clock({2024, 3, 7}, kMoment);
  JsonLinesAnalytics analytics(path, &clock);
  EXPECT_EQ(analytics.Path(), path);
  LogCapture log;
  analytics.GameStart("0");
  analytics.GameFinish(false, 0, "0", {});
  // Two reports failed, but only the first of a run of failures is logged.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Analytics: cannot append to '" + path +
                                "' (No such file or directory); reports are dropped until it works");

  // The same writer object must try the file again on its next report. One line is expected
  // afterwards, because the two earlier reports were dropped and not queued.
  std::filesystem::create_directory(missingFolder);
  analytics.GameStart("1");
  EXPECT_EQ(Lines(DeviceTestFolder::Read(path)).size(), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);

  // A new failure after a success is news again.
  std::filesystem::remove_all(missingFolder);
  analytics.GameStart("2");
  EXPECT_EQ(log.Lines().size(), 2u);
}

// "On disk when the call returns" holds only if the line was synced: where
// nothing can be synced (a device in the file's place) the report is not
// claimed as stored.
TEST(JsonLinesAnalyticsTest, AReportThatCannotBeSyncedIsNotClaimedAsStored) {
  FixedClock clock({2024, 3, 7}, kMoment);
  // Writing to /dev/null succeeds, but syncing it fails with EINVAL, whose text is the "Invalid
  // argument" expected below.
  JsonLinesAnalytics analytics("/dev/null", &clock);
  LogCapture log;
  analytics.GameStart("0");
  analytics.GameStart("1");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Analytics: cannot append to '/dev/null' (Invalid argument); "
                                                  "reports are dropped until it works"});
}

}  // namespace
}  // namespace engine
