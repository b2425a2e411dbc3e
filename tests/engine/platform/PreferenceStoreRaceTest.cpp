// Two copies of the game starting at the same moment on a store that does not
// exist yet: one creates it while the other checks it. Neither may take the
// other's fresh store for a foreign file, and no write may be acknowledged
// that the file does not hold afterwards. Every fourth round starts from a
// damaged file instead, which exactly one of them sets aside.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/PreferenceStoreTestFiles.h"

namespace engine {
namespace {

constexpr int kRounds = 200;
constexpr int kWritesPerCopy = 3;

std::string KeyOf(int copy, int write) { return "copy" + std::to_string(copy) + "-" + std::to_string(write); }
int ValueOf(int round, int copy, int write) { return round * 100 + copy * 10 + write; }

// Runs in a child: waits for the start signal (its end of `startFd` closing),
// opens the store, writes its keys and reports line by line: "persistent" or
// "memory", then "ack KEY" or "refused KEY" for each write, then "log LINE"
// for every log line.
[[noreturn]] void StartAndWrite(const std::string& path, int round, int copy, int startFd, int reportFd) {
  char signal = 0;
  while (::read(startFd, &signal, 1) < 0 && errno == EINTR) {
  }
  LogCapture capture;
  PreferenceStore store(path);
  WriteLine(reportFd, store.IsPersistent() ? "persistent" : "memory");
  for (int write = 0; write < kWritesPerCopy; ++write) {
    const bool acknowledged = store.SetInt(KeyOf(copy, write), ValueOf(round, copy, write));
    WriteLine(reportFd, (acknowledged ? "ack " : "refused ") + KeyOf(copy, write));
  }
  for (const std::string& line : capture.Lines()) WriteLine(reportFd, "log " + line);
  ::_exit(0);
}

struct CopyReport {
  pid_t pid = -1;
  int fd = -1;
  std::vector<std::string> lines;
};

TEST_F(PreferenceStoreFile, TwoCopiesCreatingTheStoreAtOnceKeepEveryAcknowledgedWrite) {
  int memoryRuns = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const std::string& name : FilesStartingWith("")) fs::remove_all(Path(name));
    const bool damaged = round % 4 == 3;
    const std::string garbage = RandomBytes(4096, static_cast<unsigned>(round));
    if (damaged) WriteBytes(Path(), garbage);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::array<CopyReport, 2> copies;
    for (int copy = 0; copy < 2; ++copy) {
      int report[2];
      ASSERT_EQ(::pipe(report), 0);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(start[1]);
        ::close(report[0]);
        StartAndWrite(Path(), round, copy, start[0], report[1]);
      }
      ::close(report[1]);
      copies[copy].pid = pid;
      copies[copy].fd = report[0];
    }
    ::close(start[0]);
    ::close(start[1]);  // both copies start now
    for (CopyReport& copy : copies) {
      copy.lines = ReadLinesUntilClosed(copy.fd);
      ::close(copy.fd);
      int status = 0;
      ASSERT_EQ(::waitpid(copy.pid, &status, 0), copy.pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    if (damaged) {
      EXPECT_EQ(FilesStartingWith("prefs.sqlite3.corrupt"), std::vector<std::string>{"prefs.sqlite3.corrupt-1"})
          << "the damaged file is set aside once, and nothing else";
      EXPECT_TRUE(SameBytes(ReadBytes(Path() + ".corrupt-1"), garbage));
    } else {
      EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt").empty()) << "a live store was set aside";
    }
    int setAside = 0;
    LogCapture capture;
    PreferenceStore after(Path());
    EXPECT_TRUE(after.IsPersistent());
    for (int copy = 0; copy < 2; ++copy) {
      const std::vector<std::string>& lines = copies[copy].lines;
      ASSERT_EQ(lines.size() >= 1 + kWritesPerCopy, true) << "copy " << copy << " reported too little";
      const bool persistent = lines[0] == "persistent";
      if (!persistent) ++memoryRuns;
      int refused = 0;
      for (int write = 0; write < kWritesPerCopy; ++write) {
        const std::string& line = lines[1 + static_cast<std::size_t>(write)];
        if (line == "ack " + KeyOf(copy, write)) {
          EXPECT_EQ(after.GetInt(KeyOf(copy, write), -1), ValueOf(round, copy, write))
              << "copy " << copy << " lost an acknowledged write: " << ::testing::PrintToString(lines);
        } else {
          EXPECT_EQ(line, "refused " + KeyOf(copy, write));
          ++refused;
        }
      }
      std::vector<std::string> logged;
      for (auto line = lines.begin() + 1 + kWritesPerCopy; line != lines.end(); ++line) {
        if (line->find("moved it aside") == std::string::npos) {
          logged.push_back(*line);
        } else {
          ++setAside;
        }
      }
      // A copy that saved nothing says so; one that saved everything says nothing.
      EXPECT_EQ(logged.empty(), persistent && refused == 0) << "copy " << copy << ": " << ::testing::PrintToString(lines);
    }
    EXPECT_EQ(setAside, damaged ? 1 : 0);
    EXPECT_TRUE(capture.Lines().empty());
    if (HasFailure()) break;
  }
  RecordProperty("copies_that_ran_in_memory", memoryRuns);
}

}  // namespace
}  // namespace engine
