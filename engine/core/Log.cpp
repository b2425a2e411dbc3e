#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<LogCapture*> g_captures;
std::FILE* g_logFile = nullptr;
LogObserver g_observer = nullptr;
}  // namespace

void Log(std::string_view text) {
  if (g_observer) g_observer(text);
  for (LogCapture* capture : g_captures) capture->m_lines.emplace_back(text);
  if (g_captures.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  if (g_logFile) {
    std::fprintf(g_logFile, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(g_logFile);
  }
}

void SetLogObserver(LogObserver observer) { g_observer = observer; }

void SetLogFile(const std::string& path) {
  if (g_logFile) std::fclose(g_logFile);
  g_logFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

LogCapture::LogCapture() { g_captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(g_captures, this); }

bool LogCapture::Contains(std::string_view line) const {
  return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

}  // namespace engine
