#include "engine/platform/JsonLinesAnalytics.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/detail/JsonLine.h"

namespace engine {

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, const Clock* clock)
    : m_path(std::move(path)), m_clock(clock ? clock : &Clock::System()) {}

void JsonLinesAnalytics::GameStart(const std::string& levelText) {
  JsonLine line = Begin("GameStart");
  line.AddString("level", levelText);
  Append(line);
}

void JsonLinesAnalytics::GameFinish(bool completed, int score, const std::string& levelText,
                                    const AnalyticsProperties& properties) {
  JsonLine line = Begin("GameFinish");
  line.AddBool("completed", completed).AddInt("score", score).AddString("level", levelText);
  line.AddStringMap("properties", properties);
  Append(line);
}

JsonLine JsonLinesAnalytics::Begin(std::string_view event) const {
  JsonLine line;
  line.AddString("event", event).AddString("time", FormatUtcTimestamp(m_clock->UnixMillis()));
  return line;
}

void JsonLinesAnalytics::Append(const JsonLine& line) {
  std::string text = line.Text() + "\n";
  std::FILE* file = std::fopen(m_path.c_str(), "ab+e");
  bool written = false;
  std::string reason;
  if (file) {
    // A line cut short by a crash would swallow ours: start on a fresh one.
    if (std::fseek(file, -1, SEEK_END) == 0 && std::fgetc(file) != '\n') text.insert(0, "\n");
    std::fseek(file, 0, SEEK_END);  // C wants a seek between reading and writing
    written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    // Synced, so a report is on disk when the call returns: a power cut or
    // a killed process right after a game ends still keeps it.
    written = written && ::fsync(fileno(file)) == 0;
    if (!written) reason = std::strerror(errno);
    written = std::fclose(file) == 0 && written;
    if (!written && reason.empty()) reason = std::strerror(errno);
  } else {
    reason = std::strerror(errno);
  }
  if (!written && !m_failing) {
    Log("Analytics: cannot append to '" + m_path + "' (" + reason + "); reports are dropped until it works");
  }
  m_failing = !written;
}

}  // namespace engine
