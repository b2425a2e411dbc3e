#pragma once
// Runs another program the way a person or a script does, from a command
// line, and keeps what it printed: for tests of the built binaries.
#include <functional>
#include <string>
#include <string_view>

namespace test_support {

struct ChildResult {
  int code = -1;       // the exit code; -1 when it did not exit normally or could not start
  std::string output;  // standard output and standard error together, in order
};

// Runs `commandLine` through /bin/sh with standard error joined to standard
// output, and waits for it to end.
ChildResult RunCommand(const std::string& commandLine);

// Runs `body` in a forked copy of this process and returns its exit code:
// what `body` returns, 125 when it threw, or -1 when the child was killed
// (the watchdog's SIGALRM after `seconds` ends a hang) or could not start. For cases that
// touch devices, pipes, signals or limits, so a fault fails the test instead
// of hanging it or changing the test process. The child reports back only
// through its code and the files it leaves.
int RunInChild(const std::function<int()>& body, unsigned seconds = 20);

// `text` quoted for the shell as one word, whatever it contains.
std::string ShellQuote(std::string_view text);

}  // namespace test_support
