// Reading a named file: only a regular file, only up to its limit, and a
// pipe, a device or a huge file refused at a look. The cases that could
// block or eat memory run in a child process with a watchdog.
#include "engine/core/RegularFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::RunInChild;
using test_support::TemporaryFolder;

// What a read came back with, in a few words.
std::string Describe(const RegularFileText& read) {
  using Problem = RegularFileText::Problem;
  switch (read.problem) {
    case Problem::None: return "text: " + read.text;
    case Problem::CannotOpen: return std::string("cannot open: ") + std::strerror(read.error);
    case Problem::NotRegular: return "not regular: " + std::string(FileTypeName(read.type));
    case Problem::TooLarge: return "too large: " + std::to_string(read.size);
    case Problem::CannotRead: return std::string("cannot read: ") + std::strerror(read.error);
  }
  return "?";
}

// The bytes this process has read so far (rchar in /proc/self/io).
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// Reads in a child process, whose address space is capped outside the
// sanitizer (whose shadow memory needs it), so an endless read ends in
// bad_alloc rather than eating the machine; hands back what it read and
// how many bytes the read took.
std::string ReadInChild(const std::string& path, std::size_t limit, const std::string& resultFile) {
  const int code = RunInChild([&] {
#ifndef __SANITIZE_ADDRESS__
    const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    const long long before = BytesRead();
    const RegularFileText read = ReadRegularFile(path, limit);
    const long long taken = BytesRead() - before;
    std::ofstream(resultFile) << Describe(read) << (taken > 256 * 1024 ? " (read " + std::to_string(taken) + " bytes)" : "");
    return 0;
  });
  std::string result = code == 0 ? ReadFile(resultFile) : "the child ended with " + std::to_string(code);
  fs::remove(resultFile);
  return result;
}

TEST(RegularFile, ARegularFileIsReadWholeUpToItsLimit) {
  TemporaryFolder folder;
  std::ofstream(folder.File("level.json")) << "{\"name\":\"x\"}";
  EXPECT_EQ(Describe(ReadRegularFile(folder.File("level.json"), 12)), "text: {\"name\":\"x\"}");
  EXPECT_EQ(Describe(ReadRegularFile(folder.File("level.json"), 11)), "too large: 12");
  std::ofstream(folder.File("empty.txt")).flush();
  EXPECT_EQ(Describe(ReadRegularFile(folder.File("empty.txt"), 0)), "text: ");
  fs::create_symlink(folder.File("level.json"), folder.File("link.json"));
  EXPECT_EQ(Describe(ReadRegularFile(folder.File("link.json"), 100)), "text: {\"name\":\"x\"}") << "a link is followed";
}

// Each of these blocked (a pipe nobody writes), read for ever (/dev/zero)
// or read everything before judging the size.
TEST(RegularFile, WhatIsNotARegularFileOrTooLargeIsRefusedAtALook) {
  TemporaryFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.File("zeros.txt"));
  fs::create_directory(folder.File("levels"));
  fs::resize_file((std::ofstream(folder.File("huge.txt")), folder.File("huge.txt")), std::uintmax_t{8} << 30);
  const struct {
    std::string path;
    std::string result;
  } cases[] = {
      {folder.File("pipe"), "not regular: a named pipe"},
      {folder.File("zeros.txt"), "not regular: a character device"},
      {folder.File("levels"), "not regular: a folder"},
      {folder.File("huge.txt"), "too large: " + std::to_string(std::uintmax_t{8} << 30)},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInChild(c.path, 64u << 20, folder.path() + ".result"), c.result) << c.path;
}

TEST(RegularFile, AMissingFileAndALoopOfLinksSaySo) {
  TemporaryFolder folder;
  fs::create_symlink(folder.File("b"), folder.File("a"));
  fs::create_symlink(folder.File("a"), folder.File("b"));
  fs::create_symlink(folder.File("gone"), folder.File("dangling"));
  const RegularFileText loop = ReadRegularFile(folder.File("a"), 100);
  EXPECT_EQ(loop.problem, RegularFileText::Problem::CannotOpen);
  EXPECT_EQ(loop.error, ELOOP);
  EXPECT_EQ(ReadRegularFile(folder.File("dangling"), 100).error, ENOENT);
  EXPECT_EQ(ReadRegularFile(folder.File("none"), 100).error, ENOENT);
}

TEST(RegularFile, EveryTypeHasItsName) {
  const struct {
    mode_t mode;
    const char* name;
  } cases[] = {
      {S_IFREG | 0644, "a regular file"}, {S_IFDIR | 0755, "a folder"},         {S_IFIFO, "a named pipe"},
      {S_IFCHR, "a character device"},    {S_IFBLK, "a block device"},        {S_IFSOCK, "a socket"},
      {S_IFLNK | 0777, "a symbolic link"}, {0, "not a regular file"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileTypeName(c.mode), c.name) << c.mode;
}

}  // namespace
}  // namespace engine
