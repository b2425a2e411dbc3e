#include "engine/platform/detail/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::store {
namespace {

constexpr int kMaxAsideNumber = 1000;

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Makes a rename or a new file survive a power cut: the directory entry is
// only durable once the directory itself is synced. Best effort: some file
// systems refuse to sync a directory, and nothing better can be done there.
void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

// Told apart before SQLite opens anything: SQLite would play back or delete
// a -journal beside a file it cannot read, and such side files go aside with
// it untouched. An empty file is a new store.
bool HasSqliteHeader(int fd, off_t size) {
  constexpr char kMagic[] = "SQLite format 3";  // sixteen bytes with its terminator
  if (size == 0) return true;
  char start[sizeof kMagic] = {};
  return ::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) &&
         std::memcmp(start, kMagic, sizeof kMagic) == 0;
}

// Our files get their first page before any log exists, so an empty file with
// a log beside it has lost its content; SQLite would delete that log unseen.
Problem LogBesideEmptyFile(const std::string& path, off_t size) {
  struct stat log {};
  if (size == 0 && ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) {
    return BadStore("is empty but has a write-ahead log beside it");
  }
  return {};
}

}  // namespace

MovedAside MoveAside(const std::string& path) {
  for (int n = 1; n <= kMaxAsideNumber; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (AnySideFileExists(target)) continue;
    if (!RenameNoReplace(path, target)) {
      if (errno == EEXIST) continue;
      return {"", ErrnoText(errno)};
    }
    for (const char* side : kSideFiles) {
      if (Exists(path + side) && !RenameNoReplace(path + side, target + side)) {
        return {"", "its " + std::string(side) + " file stayed behind: " + ErrnoText(errno)};
      }
    }
    SyncDirectoryOf(path);
    return {target, ""};
  }
  return {"", "every name up to .corrupt-" + std::to_string(kMaxAsideNumber) + " is taken"};
}

// SQLite would create the file with 0644 less the umask, and hands the
// database's permissions on to its side files. O_NONBLOCK keeps a path that
// names a pipe from hanging the game here.
Problem PrepareFile(const std::string& path) {
  const bool existed = Exists(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int error = errno;
    if (!existed) return Unavailable("cannot be created (" + ErrnoText(error) + ")");
    const bool unusable = error == EACCES || error == EPERM || error == EISDIR || error == ENXIO;
    return unusable ? BadStore("cannot be opened (" + ErrnoText(error) + ")")
                    : Unavailable("cannot be opened now (" + ErrnoText(error) + ")");
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  const bool regular = known && S_ISREG(info.st_mode);
  if (regular && (info.st_mode & 0077) != 0) ::fchmod(fd, 0600);
  const bool sqliteHeader = regular && HasSqliteHeader(fd, info.st_size);
  ::close(fd);
  if (!existed) SyncDirectoryOf(path);
  if (known && !regular) return BadStore("is not a regular file");
  if (!sqliteHeader) return BadStore("is not an SQLite database");
  return LogBesideEmptyFile(path, info.st_size);
}

}  // namespace engine::store
