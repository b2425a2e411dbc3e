#pragma once
// The run report (--report FILE): one JSON line per event the game emitted,
// then a summary line (the format is in docs/inputs.md, Run reports):
//   {"frame":1,"time":0.0083,"type":"level","number":0,"name":"Gentle start"}
//   {"type":"summary","level":{"number":0,"name":"Gentle start"},"result":"completed",
//    "links":12,"seconds":34.5000,"frames":4140,"inputs":57}
// Numbers with a fraction are written with four decimals, so a run that
// repeats repeats its report byte for byte. Once a level has ended, the
// summary also lists every level that ended, in order of play:
//   "levels":[{"number":0,"name":"Gentle start","result":"completed",
//              "finish_links":8,"links":2,"stairs":6,"stars":3}, ...]
// (links at the finish line, null when it was not reached; links at the
// level's end; the stair steps that took links; the stars), and, when the run
// measured its memory, "memory":[{"levels":50,"vmrss_kb":91234}, ...].
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "game/base/GameEvents.h"

namespace app {

// A JSON string literal: quotes, backslashes and control characters escaped,
// bytes that are not UTF-8 written as U+FFFD.
std::string JsonString(std::string_view text);
// Four decimals; null when not finite.
std::string JsonNumber(double value);

class PlayReport {
 public:
  struct Totals {
    std::int64_t frames = 0;
    double seconds = 0.0;  // of game time
    std::size_t inputs = 0;
  };

  // An event the game published during frame `frame` (0 while the scene is
  // built) at game time `time`: its line, and what the summary keeps of it.
  // An event that is not reported (GameEvents::Reported) leaves no trace.
  void Add(std::uint64_t frame, double time, const game::GameEvent& event);
  // A line only, for an event in words; the summary reads nothing of it.
  // Fields named frame, time or type are written with a leading '_' so that
  // they cannot hide the line's own.
  void Add(std::uint64_t frame, double time, std::string_view type, const game::GameEventFields& fields);

  // Every event line, then the summary; each line ends with '\n'. After a
  // spill (below) only the lines since the last spill.
  std::string Text(const Totals& totals) const;

  // A long run keeps its memory flat: once the event lines pass kSpillBytes
  // they are appended to the report's own temporary file beside
  // `reportPath` (engine/core/AtomicFile.h) and dropped from memory.
  static constexpr std::size_t kSpillBytes = 64 * 1024;
  void SpillBeside(std::string reportPath);
  // Writes the whole report (spilled lines, the rest, the summary) to `path`
  // at once: the file appears whole or not at all. After a spill, `path`
  // must be the one the events went beside. False with `error` set.
  bool WriteTo(const std::string& path, const Totals& totals, std::string& error);
  std::string SummaryLine(const Totals& totals) const;
  // What happened in one line for a run's standard output, or "" when no level was played.
  std::string Describe(double seconds) const;

  // Player 1's links as it crossed the finish line of the level being played.
  void SetFinishLinks(long long links);
  // The stars of the level that ended last (the game's count at its end).
  void SetLastLevelStars(int stars);
  // The run's resident memory after `levels` levels had ended.
  void AddMemorySample(std::size_t levels, long long residentKb);

  std::size_t eventCount() const { return m_events; }
  // Levels that have ended, completed or failed.
  std::size_t levelsEnded() const { return m_played.size(); }
  // The last level played has ended (completed or failed).
  bool levelEnded() const { return m_result != "unfinished"; }
  const std::string& result() const { return m_result; }

 private:
  std::string LevelsPlayed() const;  // the summary's list of levels, "" before any ended

  void Spill();

  std::string m_lines;
  std::size_t m_events = 0;
  std::string m_spillTarget;
  engine::AtomicFile m_spill;
  bool m_spilled = false;
  std::string m_spillError;  // the first failure to spill
  std::optional<long long> m_levelNumber;
  std::string m_levelName;
  std::string m_result = "unfinished";
  std::optional<long long> m_links;  // player 1's links, as the last event said
  // The level being played and those that have ended.
  struct LevelPlayed {
    std::optional<long long> number;
    std::string name;
    std::string result;
    std::optional<long long> finishLinks;
    std::optional<long long> links;
    int stairs = 0;
    int stars = 0;
  };
  LevelPlayed m_playing;
  std::vector<LevelPlayed> m_played;
  std::vector<std::pair<std::size_t, long long>> m_memory;
};

}  // namespace app
