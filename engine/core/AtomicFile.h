#pragma once
// Files the game writes whole (a report, a recording, a screenshot, the
// device id): a reader sees the old file or the whole new one, never a part,
// and nothing but a regular file is ever replaced.
//
// The target, when it exists, must be a regular file itself: a device, pipe,
// socket, folder or symbolic link in its place is refused and left exactly as
// it was. The bytes go to a temporary in the target's folder with a name
// nobody can guess, ".<name>.tmp-<pid>-<random>", created O_EXCL and
// O_NOFOLLOW, so a link planted at any name is never written through. Every
// write is checked (a short or interrupted one goes on), the file is synced,
// renamed over the target, and the folder synced so that the rename survives
// a power cut. A file replaced keeps its permissions (a 0600 report stays
// 0600); a new one gets the caller's mode less the umask. On any failure the
// temporary is removed and the target is untouched.
//
// The pid in the name tells whose a temporary is: one left by a process that
// is gone (a crash, a power cut) is removed at the next write to the same
// target; one of a running process is left to it.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

struct AtomicFileMode {
  mode_t newFile = 0644;  // a file made afresh: these permissions, less the umask
  bool keepOld = true;    // a file replaced keeps its own permissions; false: newFile, always
};

// Why a new file cannot take the place of `path`, or "" when it can: what
// is there must be a regular file (not a link), and its folder a folder.
// Read-only: the same check writing starts with, for options read before a
// run ("it is a folder", "its folder 'out' does not exist").
std::string ReplaceProblem(const std::string& path);

// One file written in pieces and put in place at the end. The error texts
// name the real problem: a target that may not be replaced is said to be so
// before any temporary is made.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // what was not committed is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Checks the target and makes its temporary. False with `error` set.
  bool Open(const std::string& path, std::string& error, AtomicFileMode mode = {});
  // Appends to the temporary. A failure removes it (the write is lost).
  bool Write(std::string_view bytes, std::string& error);
  // Syncs, checks the target again and renames the temporary over it.
  bool Commit(std::string& error);
  // Removes the temporary; the target stays as it was.
  void Abandon();

  bool IsOpen() const { return m_fd >= 0; }
  const std::string& target() const { return m_target; }
  const std::string& temporaryPath() const { return m_temporary; }

 private:
  bool Fail(int code, std::string& error);

  std::string m_target;
  std::string m_temporary;
  int m_fd = -1;
};

// Open, one Write and Commit.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         AtomicFileMode mode = {});

// What every temporary for `path` starts with: its folder, then
// ".<name>.tmp-". The pid and the random part follow.
std::string TemporaryPrefix(const std::string& path);

// Makes a rename or a new file in the folder holding `path` survive a power
// cut: a directory entry is only durable once the directory is synced. Best
// effort: some file systems refuse to sync a directory.
void SyncFolderOf(const std::string& path);

}  // namespace engine
