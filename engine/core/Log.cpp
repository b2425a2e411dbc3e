#include "engine/core/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

std::vector<LogCapture*> g_captures;
std::FILE* g_logFile = nullptr;
LogObserver g_observer = nullptr;
std::string g_logPath;
std::size_t g_logLimit = kLogFileMaxBytes;
std::size_t g_logSize = 0;

// "e": close-on-exec, so programs the game launches (a browser) never inherit it.
void OpenLogFile(const char* mode) {
  g_logFile = std::fopen(g_logPath.c_str(), mode);
  g_logSize = 0;
  struct stat info {};
  if (g_logFile && ::fstat(fileno(g_logFile), &info) == 0 && info.st_size > 0) {
    g_logSize = static_cast<std::size_t>(info.st_size);
  }
}

// The full file becomes "<path>.1" (replacing the one before) and a fresh one
// starts, so the log keeps about two limits' worth of the latest lines.
void RotateLogFile() {
  std::fclose(g_logFile);
  const std::string older = g_logPath + ".1";
  OpenLogFile(std::rename(g_logPath.c_str(), older.c_str()) == 0 ? "ae" : "we");
}

}  // namespace

void Log(std::string_view text) {
  if (g_observer) g_observer(text);
  for (LogCapture* capture : g_captures) capture->m_lines.emplace_back(text);
  if (g_captures.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  if (g_logFile && g_logSize > 0 && g_logSize + text.size() + 1 > g_logLimit) RotateLogFile();
  if (g_logFile) {
    std::fprintf(g_logFile, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(g_logFile);
    g_logSize += text.size() + 1;
  }
}

void SetLogObserver(LogObserver observer) { g_observer = observer; }

void SetLogFile(const std::string& path, std::size_t maxBytes) {
  if (g_logFile) std::fclose(g_logFile);
  g_logFile = nullptr;
  g_logPath = path;
  g_logLimit = maxBytes;
  if (!path.empty()) OpenLogFile("ae");
}

LogCapture::LogCapture() { g_captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(g_captures, this); }

bool LogCapture::Contains(std::string_view line) const {
  return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

}  // namespace engine
