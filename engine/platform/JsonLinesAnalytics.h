#pragma once
// The desktop analytics backend: one JSON object per line, appended to a
// file (by default "analytics.jsonl" in the user data folder). Each object
// has "event" ("GameStart" or "GameFinish"), "time" (UTC, to the
// millisecond) and the report's fields:
//   {"event":"GameStart","time":"2024-03-07T10:11:12.345Z","level":"0"}
//   {"event":"GameFinish","time":"...","completed":false,"score":0,"level":"0","properties":{}}
// Each report opens, appends, syncs (fsync) and closes the file, so every
// line is on disk when the call returns. A file that cannot be written or
// synced (a device such as /dev/null in its place) logs one line, and the
// reports are dropped until it can be written again.
#include <string>
#include <string_view>

#include "engine/platform/Analytics.h"
#include "engine/platform/Clock.h"

namespace engine {

class JsonLine;

class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // `clock` stamps the lines; nullptr means the system clock. Not owned.
  explicit JsonLinesAnalytics(std::string path, const Clock* clock = nullptr);

  void GameStart(const std::string& levelText) override;
  void GameFinish(bool completed, int score, const std::string& levelText,
                  const AnalyticsProperties& properties) override;

  const std::string& Path() const { return m_path; }

 private:
  JsonLine Begin(std::string_view event) const;
  void Append(const JsonLine& line);

  std::string m_path;
  const Clock* m_clock;
  bool m_failing = false;
};

}  // namespace engine
