#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line to the log sink: standard error, the log file when one is
// open, and every active LogCapture.
void Log(std::string_view text);

// Sees every line, whether or not a capture mutes standard error: the test
// harness watches for lines that must fail a test. nullptr removes it.
using LogObserver = void (*)(std::string_view line);
void SetLogObserver(LogObserver observer);

inline constexpr std::size_t kLogFileMaxBytes = 1 << 20;

// Opens (appending) a log file that receives every later line; empty path
// closes it. A line that would take the file past `maxBytes` first moves it
// to "<path>.1" (replacing the older one), so the log stays bounded. The file
// is closed on exec: programs the game starts do not inherit it.
void SetLogFile(const std::string& path, std::size_t maxBytes = kLogFileMaxBytes);

// Mutes standard error while at least one capture is active (tests stay quiet).
// Captures nest; each sees every line logged during its lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return m_lines; }
  bool Contains(std::string_view line) const;
  void Clear() { m_lines.clear(); }

 private:
  friend void Log(std::string_view text);
  std::vector<std::string> m_lines;
};

}  // namespace engine
