/*
 * Keeps a list of the live declarations and offers each watched log line to them in turn. The
 * first one to claim it ends the search, and an unclaimed line fails the test.
 */
#include "tests/support/ExpectedLines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

constexpr std::string_view kWatchedPrefix = "Stale handle:";

std::vector<ExpectedLines*>& Active() {
  static std::vector<ExpectedLines*> active;
  return active;
}

}  // namespace

ExpectedLines::ExpectedLines(std::vector<std::string> lines) : m_pending(std::move(lines)) {
  Active().push_back(this);
}

ExpectedLines::~ExpectedLines() {
  std::erase(Active(), this);
  for (const std::string& line : m_pending) ADD_FAILURE() << "expected log line never came: " << line;
}

bool ExpectedLines::Consume(std::string_view line) {
  const auto it = std::find(m_pending.begin(), m_pending.end(), line);
  if (it == m_pending.end()) return false;
  // Removes a single match, so a line declared twice must be logged twice.
  m_pending.erase(it);
  return true;
}

void WatchLogLine(std::string_view line) {
  if (!line.starts_with(kWatchedPrefix)) return;
  for (ExpectedLines* expected : Active())
    if (expected->Consume(line)) return;
  ADD_FAILURE() << "unexpected log line: " << line;
}

}  // namespace test
