/*
 * Opens the path once and takes every later decision from that descriptor, so what is checked is
 * also what is read, even if the path is replaced meanwhile. A result starts as a success, and
 * each failing branch fills in just the details of its problem. Every branch after a successful
 * open meets at the one close.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {
namespace {

using Problem = RegularFileText::Problem;

RegularFileText Failed(Problem problem, int error) {
  RegularFileText result;
  result.problem = problem;
  result.error = error;
  return result;
}

// Reads until the end or past `maxBytes`, again after an interrupted read.
bool ReadUpTo(int fd, std::size_t maxBytes, std::string& text, int& error) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    // One byte beyond the limit tells a full file from a longer one: with maxBytes 10 and 10 bytes
    // held, room is 1, and the next read returns 0 or makes 11.
    const std::size_t room = maxBytes + 1 - text.size();
    if (room == 0) return true;
    const std::size_t start = text.size();
    text.resize(start + std::min(room, kChunk));
    const ssize_t n = ::read(fd, text.data() + start, text.size() - start);
    if (n < 0 && errno == EINTR) {
      text.resize(start);
      continue;
    }
    if (n < 0) {
      error = errno;
      return false;
    }
    // Cuts the unread tail that resize filled with zeros; at end of file that is the whole chunk.
    text.resize(start + static_cast<std::size_t>(n));
    if (n == 0) return true;
  }
}

}  // namespace

RegularFileText ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; it changes
  // nothing for a regular file. O_NOCTTY: a terminal never becomes ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(Problem::CannotOpen, errno);
  RegularFileText result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result = Failed(Problem::CannotRead, errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.problem = Problem::NotRegular;
    result.type = info.st_mode & S_IFMT;
  } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    result.problem = Problem::TooLarge;
    result.size = static_cast<std::uint64_t>(info.st_size);
  } else {
    // Just a hint: the loop reads to the end whatever size was reported.
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    int error = 0;
    if (!ReadUpTo(fd, maxBytes, result.text, error)) {
      // Replacing the whole result also drops any partly read text.
      result = Failed(Problem::CannotRead, error);
    } else if (result.text.size() > maxBytes) {
      result.problem = Problem::TooLarge;
      result.size = result.text.size();
      result.text.clear();
      result.text.shrink_to_fit();
    }
  }
  ::close(fd);
  return result;
}

// The mask lets callers pass a full st_mode or the stored type.
std::string_view FileTypeName(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a named pipe";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
  }
  return "not a regular file";
}

}  // namespace engine
