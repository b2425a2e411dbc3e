#pragma once
// Every test binary runs under a watch on the log: a "Stale handle:" line
// fails the running test, because it means a callback was abandoned. A test
// that provokes one on purpose declares the exact lines it expects; each
// declared line must be logged once within the declaration's scope, or the
// test fails as well.
#include <string>
#include <string_view>
#include <vector>

namespace test {

class ExpectedLines {
 public:
  explicit ExpectedLines(std::vector<std::string> lines);
  ~ExpectedLines();
  ExpectedLines(const ExpectedLines&) = delete;
  ExpectedLines& operator=(const ExpectedLines&) = delete;

  // Called by the watch for each watched line; true if it was expected here.
  bool Consume(std::string_view line);

 private:
  std::vector<std::string> m_pending;
};

// The log observer the test main installs.
void WatchLogLine(std::string_view line);

}  // namespace test
