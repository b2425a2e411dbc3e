#pragma once
// The run report (--report FILE): one JSON line per event the game emitted,
// then a summary line (the format is in docs/inputs.md, Run reports):
//   {"frame":1,"time":0.0083,"type":"level","number":0,"name":"Gentle start"}
//   {"type":"summary","level":{"number":0,"name":"Gentle start"},"result":"completed",
//    "links":12,"seconds":34.5000,"frames":4140,"inputs":57}
// Numbers with a fraction are written with four decimals, so a run that
// repeats repeats its report byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/GameEvents.h"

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

  // An event the game emitted during frame `frame` (0 while the scene is
  // built) at game time `time`. Fields named frame, time or type are written
  // with a leading '_' so that they cannot hide the line's own.
  void Add(std::uint64_t frame, double time, std::string_view type, const game::GameEventFields& fields);

  // Every event line, then the summary; each line ends with '\n'.
  std::string Text(const Totals& totals) const;
  std::string SummaryLine(const Totals& totals) const;
  // What happened in one line for a run's standard output, or "" when no level was played.
  std::string Describe(double seconds) const;

  std::size_t eventCount() const { return m_events; }
  // The last level played has ended (completed or failed).
  bool levelEnded() const { return m_result != "unfinished"; }
  const std::string& result() const { return m_result; }

 private:
  std::string m_lines;
  std::size_t m_events = 0;
  std::optional<long long> m_levelNumber;
  std::string m_levelName;
  std::string m_result = "unfinished";
  std::optional<long long> m_links;  // player 1's links, as the last event said
};

}  // namespace app
