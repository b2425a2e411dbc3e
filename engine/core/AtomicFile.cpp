#include "engine/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/RegularFile.h"

namespace engine {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 10;  // about 60 bits: no name worth guessing
constexpr int kNameAttempts = 100;

// "out/report.json" -> "out/" and "report.json"; "report.json" -> "" and itself.
struct PathParts {
  std::string folderPrefix;  // as written, with its trailing '/', or empty for the working folder
  std::string name;
  std::string Folder() const {
    if (folderPrefix.empty()) return ".";
    if (folderPrefix == "/") return "/";
    return folderPrefix.substr(0, folderPrefix.size() - 1);
  }
};

PathParts Split(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string NotReplaceable(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  return "it is not a regular file but " + std::string(FileTypeName(mode));
}

// Why the folder of a path that is not there cannot take a new file, or "".
std::string FolderProblem(const PathParts& parts) {
  const std::string folder = parts.Folder();
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT) return "its folder " + Quoted(folder) + " does not exist";
    return "its folder " + Quoted(folder) + " cannot be reached: " + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return "its folder " + Quoted(folder) + " is not a folder";
  return "";
}

std::string RandomPart() {
  unsigned char bytes[kRandomLength] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof bytes) {
    // No entropy call: a clock and an address still make a name nobody
    // planted in advance for this very moment, and O_EXCL does the rest.
    std::uint64_t mix = (static_cast<std::uint64_t>(std::time(nullptr)) * 0x9E3779B97F4A7C15ull) ^
                        static_cast<std::uint64_t>(::getpid());
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string text;
  for (const unsigned char b : bytes) text += kAlphabet[b % kAlphabet.size()];
  return text;
}

// The pid in a temporary's name when `entry` is one of ours for this target
// (prefix, digits, '-', the random part), or 0.
pid_t TemporaryOwner(std::string_view entry, std::string_view prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return 0;
  entry.remove_prefix(prefix.size());
  const std::size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return 0;
  pid_t pid = 0;
  for (const char c : entry.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  const std::string_view random = entry.substr(dash + 1);
  if (random.size() != kRandomLength || random.find_first_not_of(kAlphabet) != std::string_view::npos) return 0;
  return pid;
}

// A temporary whose process is gone was left by a crash: nobody will ever
// rename it. Only regular files of this user are removed; a link or a pipe
// someone put at such a name is not ours and stays.
void RemoveStaleTemporaries(const PathParts& parts) {
  const int folder = ::open(parts.Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  const std::string prefix = "." + parts.name + ".tmp-";
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t pid = TemporaryOwner(entry->d_name, prefix);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // running, or someone else's (EPERM)
    stale.emplace_back(entry->d_name);
  }
  for (const std::string& name : stale) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid()) {
      ::unlinkat(folder, name.c_str(), 0);
    }
  }
  ::closedir(listing);  // closes `folder` too
}

}  // namespace

std::string ReplaceProblem(const std::string& path) {
  if (path.empty()) return "names no file";
  const PathParts parts = Split(path);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return "it names a folder";
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return S_ISREG(info.st_mode) ? "" : NotReplaceable(info.st_mode);
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) {
    const std::string folder = FolderProblem(parts);
    if (!folder.empty() || error == ENOENT) return folder;
  }
  return std::string("it cannot be looked at: ") + std::strerror(error);
}

std::string TemporaryPrefix(const std::string& path) {
  const PathParts parts = Split(path);
  return parts.folderPrefix + "." + parts.name + ".tmp-";
}

void SyncFolderOf(const std::string& path) {
  const int fd = ::open(Split(path).Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& path, std::string& error, AtomicFileMode mode) {
  Abandon();
  const std::string problem = ReplaceProblem(path);
  if (!problem.empty()) {
    error = problem;
    return false;
  }
  struct stat old {};
  const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const PathParts parts = Split(path);
  RemoveStaleTemporaries(parts);
  const std::string prefix = TemporaryPrefix(path) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
    m_temporary = prefix + RandomPart();
    m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.newFile);
    if (m_fd < 0 && errno != EEXIST) break;
  }
  if (m_fd < 0) {
    error = "cannot create a file in its folder " + Quoted(parts.Folder()) + ": " + std::strerror(errno);
    m_temporary.clear();
    return false;
  }
  m_target = path;
  // The old file's permissions from the first byte: a private file is never
  // readable by others, not even while it is being written.
  if (replacing && mode.keepOld && ::fchmod(m_fd, old.st_mode & 0777) != 0) return Fail(errno, error);
  return true;
}

bool AtomicFile::Write(std::string_view bytes, std::string& error) {
  if (!IsOpen()) {
    error = "it is not open";
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n == 0 ? EIO : errno, error);
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::Commit(std::string& error) {
  if (!IsOpen()) {
    error = "it is not open";
    return false;
  }
  if (::fsync(m_fd) != 0) return Fail(errno, error);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) return Fail(errno, error);
  // Whatever was put in the target's place since Open is left as it is.
  struct stat now {};
  if (::lstat(m_target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    Abandon();
    error = NotReplaceable(now.st_mode);
    return false;
  }
  if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Fail(errno, error);
  m_temporary.clear();
  // The file is in place; the folder's sync only makes the rename durable.
  SyncFolderOf(m_target);
  return true;
}

void AtomicFile::Abandon() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

bool AtomicFile::Fail(int code, std::string& error) {
  Abandon();
  error = std::strerror(code);
  return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error, AtomicFileMode mode) {
  AtomicFile file;
  return file.Open(path, error, mode) && file.Write(bytes, error) && file.Commit(error);
}

}  // namespace engine
