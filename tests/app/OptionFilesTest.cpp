// The files a command line names, checked before a run: never one file for
// two options, and every file the run writes one it could write.
#include "app/OptionFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Check(const std::vector<std::string>& args) {
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.ok()) return "parse: " + parsed.error;
  return app::CheckNamedFiles(parsed.options);
}

// By what the paths name, not how they are written: the same inode through
// a link, a hard link or a roundabout path, and for a file not made yet, the
// same place once '.', '..' and linked folders are resolved.
TEST(OptionFiles, TwoOptionsMayNotNameTheSameFile) {
  test_support::TemporaryFolder scratch;
  const std::string f = scratch.path();
  std::ofstream(f + "/prefs.db") << "store";
  fs::create_symlink(f + "/prefs.db", f + "/link.db");
  fs::create_hard_link(f + "/prefs.db", f + "/hard.db");
  fs::create_directory(f + "/out");
  fs::create_directory_symlink(f + "/out", f + "/alias");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--prefs", f + "/prefs.db", "--report", f + "/prefs.db"},
       "option --report: '" + f + "/prefs.db' is the same file as --prefs '" + f + "/prefs.db'"},
      {{"--report", f + "/link.db", "--prefs", f + "/prefs.db"},
       "option --report: '" + f + "/link.db' is the same file as --prefs '" + f + "/prefs.db'"},
      {{"--prefs", f + "/hard.db", "--input", f + "/prefs.db"},
       "option --input: '" + f + "/prefs.db' is the same file as --prefs '" + f + "/hard.db'"},
      {{"--record", f + "/out/new.txt", "--report", f + "/out/../out/./new.txt"},
       "option --record: '" + f + "/out/new.txt' is the same file as --report '" + f + "/out/../out/./new.txt'"},
      {{"--screenshot", f + "/alias/shot.png", "--record", f + "/out/shot.png"},
       "option --record: '" + f + "/out/shot.png' is the same file as --screenshot '" + f + "/alias/shot.png'"},
      {{"--level", f + "/prefs.db", "--input", f + "/link.db"},
       "option --input: '" + f + "/link.db' is the same file as --level '" + f + "/prefs.db'"},
      {{"--prefs", f + "/new.db", "--record", f + "/new.db"},
       "option --record: '" + f + "/new.db' is the same file as --prefs '" + f + "/new.db'"},
      {{"--prefs", f + "/prefs.db", "--report", f + "/out/r.json", "--record", f + "/out/rec.txt", "--screenshot",
        f + "/out/shot.png", "--input", f + "/in.txt", "--level", f + "/level.json"},
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.args), c.error) << c.args[1];
  // A relative name and the absolute one of the same file.
  const fs::path before = fs::current_path();
  fs::current_path(f);
  EXPECT_EQ(Check({"--report", "out/r.json", "--record", f + "/out/r.json"}),
            "option --record: '" + f + "/out/r.json' is the same file as --report 'out/r.json'");
  fs::current_path(before);
}

// What the run writes at its end must be writable from its start: absent or
// a regular file, in a folder that exists. What it reads is judged when it
// is read, the store by the store.
TEST(OptionFiles, AFileTheRunWritesMustBeAbsentOrARegularFileInAFolder) {
  test_support::TemporaryFolder scratch;
  const std::string f = scratch.path();
  std::ofstream(f + "/plain") << "a file, not a folder";
  std::ofstream(f + "/old.json") << "last run";
  fs::create_directory(f + "/shelf");
  ASSERT_EQ(mkfifo((f + "/pipe").c_str(), 0600), 0);
  fs::create_symlink(f + "/old.json", f + "/link.json");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--report", f + "/missing/r.json"},
       "option --report: '" + f + "/missing/r.json' cannot be written: its folder '" + f + "/missing' does not exist"},
      {{"--record", f + "/plain/rec.txt"},
       "option --record: '" + f + "/plain/rec.txt' cannot be written: its folder '" + f + "/plain' is not a folder"},
      {{"--screenshot", f + "/shelf"}, "option --screenshot: '" + f + "/shelf' cannot be written: it is a folder"},
      {{"--report", f + "/pipe"},
       "option --report: '" + f + "/pipe' cannot be written: it is not a regular file but a named pipe"},
      {{"--record", f + "/link.json"},
       "option --record: '" + f + "/link.json' cannot be written: it is not a regular file but a symbolic link"},
      {{"--report", "/dev/null"},
       "option --report: '/dev/null' cannot be written: it is not a regular file but a character device"},
      {{"--report", f + "/old.json", "--record", f + "/new.txt", "--screenshot", f + "/shelf/shot.png"}, ""},
      {{"--input", f + "/missing/in.txt", "--level", f + "/shelf", "--prefs", f + "/plain"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.args), c.error) << c.args[1];
  EXPECT_EQ(test_support::ReadFile(f + "/old.json"), "last run");
  EXPECT_TRUE(fs::is_fifo(f + "/pipe")) << "looking changes nothing";
  EXPECT_FALSE(fs::exists(f + "/new.txt"));
}

}  // namespace
