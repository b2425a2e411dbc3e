#pragma once
// Runs another program the way a person or a script does, from a command
// line, and keeps what it printed: for tests of the built binaries.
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

// `text` quoted for the shell as one word, whatever it contains.
std::string ShellQuote(std::string_view text);

}  // namespace test_support
