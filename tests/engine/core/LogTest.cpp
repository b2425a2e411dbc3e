/*
 * Exercises the file side of the log against a temporary folder: the size limit with its single
 * ".1" backup, appending after a reopen, and the close-on-exec flag of the descriptor. Each test
 * gets a fresh folder from SetUp, writes through SetLogFile and Log, and reads the files back from
 * disk.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "swaystack-log-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/swaystack.log";
  }
  void TearDown() override {
    SetLogFile("");
    fs::remove_all(folder);
  }
  // Yields an empty string when the file cannot be opened.
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string Line(int i) { return "line " + std::to_string(1000 + i) + std::string(40, '.'); }  // 49 bytes

  std::string folder;
  std::string path;
  LogCapture quiet;  // keeps standard error clean; the file still gets every line
};

TEST_F(LogFileTest, AFullFileMovesAsideSoTheLogStaysBounded) {
  SetLogFile(path, 1000);
  for (int i = 0; i < 200; ++i) Log(Line(i));  // about ten limits' worth
  const std::string latest = Read(path);
  const std::string older = Read(path + ".1");
  EXPECT_LE(latest.size(), 1000u);
  EXPECT_LE(older.size(), 1000u);
  EXPECT_GT(older.size(), 900u) << "a file moves aside only when the next line would not fit";
  EXPECT_FALSE(fs::exists(path + ".2"));
  // Nothing is lost between the two files: together they end with the latest lines, in order.
  std::string expected;
  // With its newline a line takes 50 bytes, so at most 20 fit in 1000. Two full files hold 40
  // lines, and the expected text then runs from Line(160) to Line(199).
  const int kept = static_cast<int>((older + latest).size() / 50);
  for (int i = 200 - kept; i < 200; ++i) expected += Line(i) + "\n";
  EXPECT_EQ(older + latest, expected);
}

TEST_F(LogFileTest, ALogLeftOverTheLimitByAnEarlierRunMovesAsideFirst) {
  // The temporary stream is closed at the end of this statement, so all 5001 bytes are on disk
  // before the log opens the file.
  std::ofstream(path) << std::string(5000, 'x') << "\n";
  SetLogFile(path, 1000);
  Log("fresh");
  EXPECT_EQ(Read(path), "fresh\n");
  EXPECT_EQ(Read(path + ".1").size(), 5001u);
  SetLogFile("");
  SetLogFile(path, 1000);  // reopened, it keeps appending
  Log("again");
  EXPECT_EQ(Read(path), "fresh\nagain\n");
}

TEST_F(LogFileTest, TheFileIsNotInheritedByLaunchedPrograms) {
  SetLogFile(path);
  Log("open");
  int found = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) != fs::path(path)) continue;
    const int fd = std::atoi(entry.path().filename().c_str());
    ++found;
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd << " would leak into a launched program";
  }
  // Without this count the test would pass even if no descriptor had matched the path.
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Read(path), "open\n");
}

}  // namespace
}  // namespace engine
