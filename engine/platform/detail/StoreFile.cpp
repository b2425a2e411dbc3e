#include "engine/platform/detail/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/AtomicFile.h"

namespace engine::store {
namespace {

constexpr int kMaxAsideNumber = 1000;

// SQLite's database header, as far as this store reads it.
constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // sixteen bytes with its terminator
constexpr std::size_t kWriteVersionAt = 18;    // 1 rollback journal, 2 write-ahead log
constexpr std::size_t kReadVersionAt = 19;
constexpr std::size_t kSchemaFormatAt = 44;    // 1 to 4 in every SQLite so far
constexpr std::size_t kUserVersionAt = 60;     // the store's own format version
constexpr int kNewestFileFormat = 2;
constexpr std::uint32_t kNewestSchemaFormat = 4;

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Renames without ever replacing an existing file; falls back to a check and a
// plain rename on file systems that lack RENAME_NOREPLACE.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// SQLite's side files of a database. Left beside a new, empty store, SQLite
// would replay a stale -wal into it or silently delete a stale -journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool AnySideFileExists(const std::string& path) {
  for (const char* side : kSideFiles) {
    if (Exists(path + side)) return true;
  }
  return false;
}

Problem NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return BadStore("is a directory");
  if (S_ISFIFO(mode)) return BadStore("is a named pipe");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return BadStore("is a device");
  if (S_ISSOCK(mode)) return BadStore("is a socket");
  return BadStore("is not a regular file");
}

// Told apart before SQLite opens anything: SQLite would play back or delete a
// -journal beside a file it cannot read (such side files go aside with it
// untouched), and would leave a -wal and -shm beside a newer file it only
// looked at. An empty file is a new store; ours get their first page before
// any log exists, so an empty one with a log beside it has lost its content.
// The log is looked at before the file: a copy of the game creating the store
// meanwhile fills the file first.
Problem JudgeHeader(int fd, const std::string& path, int schemaVersion) {
  struct stat log {};
  const bool logHasContent = ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0;
  unsigned char header[kHeaderSize] = {};
  const ssize_t got = ::pread(fd, header, sizeof header, 0);
  if (got < 0) return Unavailable("cannot be read (" + ErrnoText(errno) + ")");
  if (got == 0) return logHasContent ? BadStore("is empty but has a write-ahead log beside it") : Problem{};
  if (static_cast<std::size_t>(got) < sizeof kMagic || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return BadStore("is not an SQLite database");
  }
  if (static_cast<std::size_t>(got) < kHeaderSize) return {};  // SQLite calls it damaged
  const int readVersion = header[kReadVersionAt];
  const int writeVersion = header[kWriteVersionAt];
  if (readVersion > kNewestFileFormat || writeVersion > kNewestFileFormat) {
    return Newer("needs a newer SQLite (file format write version " + std::to_string(writeVersion) +
                 ", read version " + std::to_string(readVersion) + ")");
  }
  const std::uint32_t schemaFormat = BigEndian32(header + kSchemaFormatAt);
  if (schemaFormat > kNewestSchemaFormat) {
    return Newer("needs a newer SQLite (schema format " + std::to_string(schemaFormat) + ")");
  }
  // A negative version is no game's: SQLite's format check calls it invalid.
  const auto userVersion = static_cast<std::int32_t>(BigEndian32(header + kUserVersionAt));
  if (userVersion > schemaVersion) {
    return Newer("has format version " + std::to_string(userVersion) + ", newer than this game's " +
                 std::to_string(schemaVersion));
  }
  return {};
}

// A store that only this user may not write stays as it is; its kind and
// header are still judged through a read-only look where that is allowed.
Problem JudgeUnwritable(const std::string& path, int schemaVersion, int openError) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Unavailable("cannot be opened (" + ErrnoText(errno) + ")");
  Problem problem = JudgeHeader(fd, path, schemaVersion);
  ::close(fd);
  if (problem) return problem;
  return Unavailable("cannot be written (" + ErrnoText(openError) + ")");
}

Problem Create(const std::string& path, FileIdentity& identity, bool& raced) {
  // O_EXCL: never through a dangling link, and never a file another copy of the
  // game has just made.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    raced = errno == EEXIST;
    return Unavailable("cannot be created (" + ErrnoText(errno) + ")");
  }
  struct stat info {};
  ::fstat(fd, &info);
  identity = {info.st_dev, info.st_ino};
  ::close(fd);
  SyncFolderOf(path);
  return {};
}

}  // namespace

Problem PrepareFile(const std::string& path, int schemaVersion, FileIdentity& identity) {
  if (path.empty()) return BadStore("names no file");
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    const int error = errno;
    if (error != ENOENT) return Unavailable("cannot be looked at (" + ErrnoText(error) + ")");
    bool raced = false;
    Problem problem = Create(path, identity, raced);
    if (!raced) return problem;
    if (::stat(path.c_str(), &info) != 0) return Unavailable("is a link to a missing file");
  }
  identity = {info.st_dev, info.st_ino};
  if (!S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY) {
      return JudgeUnwritable(path, schemaVersion, error);
    }
    return Unavailable("cannot be opened now (" + ErrnoText(error) + ")");
  }
  // The path may have changed between the look and the open.
  Problem problem;
  if (::fstat(fd, &info) != 0) {
    problem = Unavailable("cannot be looked at (" + ErrnoText(errno) + ")");
  } else if (!S_ISREG(info.st_mode)) {
    problem = NotRegular(info.st_mode);
  } else {
    identity = {info.st_dev, info.st_ino};
    problem = JudgeHeader(fd, path, schemaVersion);
  }
  ::close(fd);
  return problem;
}

// By name, never through a descriptor of its own: closing any descriptor of a
// file drops every lock this process holds on it, SQLite's included.
void NarrowToOwner(const std::string& path) {
  for (const char* side : {"", "-wal", "-shm"}) {
    const std::string file = path + side;
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0077) != 0) {
      ::chmod(file.c_str(), 0600);
    }
  }
}

MovedAside MoveAside(const std::string& path, const FileIdentity& judged) {
  for (int n = 1; n <= kMaxAsideNumber; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (AnySideFileExists(target)) continue;
    // Checked again right before the rename: the window is the rename's alone.
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0 || !(FileIdentity{now.st_dev, now.st_ino} == judged)) {
      return {"", "another file took its place", true};
    }
    if (!RenameNoReplace(path, target)) {
      if (errno == EEXIST) continue;
      return {"", ErrnoText(errno)};
    }
    for (const char* side : kSideFiles) {
      if (Exists(path + side) && !RenameNoReplace(path + side, target + side)) {
        return {"", "its " + std::string(side) + " file stayed behind: " + ErrnoText(errno)};
      }
    }
    SyncFolderOf(path);
    return {target, ""};
  }
  return {"", "every name up to .corrupt-" + std::to_string(kMaxAsideNumber) + " is taken"};
}

}  // namespace engine::store
