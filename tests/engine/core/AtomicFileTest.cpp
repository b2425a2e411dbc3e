// Files written whole: what may stand at the target, the temporary beside
// it, the permissions kept, and the temporaries a crash leaves behind. Cases
// with pipes, devices, sockets, the umask or a file-size limit run in a child
// process, so a writer that blocks or a limit that sticks cannot take the
// test binary with it.
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::RunInChild;
using test_support::TemporaryFolder;

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// All that lstat and readlink say of a path: enough to tell that it was left
// exactly as it was.
struct Entry {
  mode_t mode = 0;  // type and permissions
  ino_t inode = 0;
  dev_t deviceNumber = 0;
  std::string linkTarget;
  bool operator==(const Entry&) const = default;
};

Entry Look(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  Entry entry{info.st_mode, info.st_ino, info.st_rdev, ""};
  std::error_code error;
  if (S_ISLNK(info.st_mode)) entry.linkTarget = fs::read_symlink(path, error).string();
  return entry;
}

mode_t Permissions(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Writes in a child process and hands back the error text it got ("" when
// the write went through).
std::string WriteInChild(const std::string& path, const std::string& bytes, const std::string& errorFile,
                         const std::function<void()>& before = {}) {
  const int code = RunInChild([&] {
    if (before) before();
    std::string error;
    const bool written = WriteFileAtomically(path, bytes, error);
    Put(errorFile, written ? "" : error);
    return 0;
  });
  if (code != 0) return "the child ended with " + std::to_string(code);
  return ReadFile(errorFile);
}

pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(AtomicFile, ANewFileReplacesTheOldWholeAndNothingElseStays) {
  TemporaryFolder folder;
  const std::string path = folder.File("report.json");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, "first\n", error)) << error;
  ASSERT_TRUE(WriteFileAtomically(path, "second\n", error)) << error;
  EXPECT_EQ(ReadFile(path), "second\n");
  const std::string big(3 << 20, 'x');
  ASSERT_TRUE(WriteFileAtomically(path, big, error)) << error;
  EXPECT_TRUE(ReadFile(path) == big);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"report.json"}) << "no temporary is left";
  // A name without a folder lands in the working folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  const bool plain = WriteFileAtomically("plain.txt", "here", error);
  fs::current_path(before);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(ReadFile(folder.File("plain.txt")), "here");
}

// Replacing any of these would destroy what it is (or write where a link
// points); each is refused with the reason and left as it was, and no
// temporary stays beside it.
TEST(AtomicFile, WhatIsNotARegularFileIsRefusedAndLeftExactlyAsItWas) {
  TemporaryFolder folder;
  const std::string victim = folder.File("victim.txt");
  Put(victim, "keep me");
  fs::create_directory(folder.File("shelf"));
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string error;
  } cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0640), 0); },
       "it is not a regular file but a named pipe"},
      {"a socket",
       [](const std::string& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(p.size(), sizeof address.sun_path);
         std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
         ::close(fd);
       },
       "it is not a regular file but a socket"},
      {"a folder",
       [](const std::string& p) {
         fs::create_directory(p);
         Put(p + "/inside", "kept");
       },
       "it is a folder"},
      {"a link to a regular file", [&](const std::string& p) { fs::create_symlink(victim, p); },
       "it is not a regular file but a symbolic link"},
      {"a link to nothing", [&](const std::string& p) { fs::create_symlink(folder.File("nowhere"), p); },
       "it is not a regular file but a symbolic link"},
      {"a link to a folder", [&](const std::string& p) { fs::create_symlink(folder.File("shelf"), p); },
       "it is not a regular file but a symbolic link"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string target = folder.File("target-" + std::to_string(n++));
    c.make(target);
    const Entry before = Look(target);
    const std::vector<std::string> names = Names(folder.path());
    EXPECT_EQ(ReplaceProblem(target), c.error) << c.name;
    EXPECT_EQ(WriteInChild(target, "new", folder.path() + ".error"), c.error) << c.name;
    EXPECT_EQ(Look(target), before) << c.name << ": type, mode and target are kept";
    EXPECT_EQ(Names(folder.path()), names) << c.name << ": no temporary stays";
  }
  fs::remove(folder.path() + ".error");
  EXPECT_EQ(ReadFile(victim), "keep me") << "a link is never written through";
  EXPECT_FALSE(fs::exists(folder.File("nowhere")));
  EXPECT_TRUE(fs::is_empty(folder.File("shelf")));
  EXPECT_EQ(ReadFile(folder.File("target-2/inside")), "kept");
}

TEST(AtomicFile, ADeviceNodeIsRefusedAndLeftAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node (mknod) needs root; /dev/full is refused in TheErrorNamesTheRealProblem";
  TemporaryFolder folder;
  const std::string device = folder.File("full");
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0620, makedev(1, 7)), 0) << std::strerror(errno);
  const Entry before = Look(device);
  EXPECT_EQ(WriteInChild(device, "new", folder.path() + ".error"), "it is not a regular file but a character device");
  fs::remove(folder.path() + ".error");
  EXPECT_EQ(Look(device), before);
  EXPECT_TRUE(S_ISCHR(Look(device).mode));
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"full"});
}

// The line says what is wrong with the target or its folder, not with a
// temporary nobody asked for; what was there is kept byte for byte.
TEST(AtomicFile, TheErrorNamesTheRealProblem) {
  TemporaryFolder folder;
  Put(folder.File("plain"), "a file, not a folder");
  fs::create_directory(folder.File("sub"));
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {"/dev/full", "it is not a regular file but a character device"},  // never a temporary in /dev, even as root
      {folder.File("missing/report.json"), "its folder '" + folder.File("missing") + "' does not exist"},
      {folder.File("plain/report.json"), "its folder '" + folder.File("plain") + "' is not a folder"},
      {folder.File("sub/"), "it names a folder"},
      {"", "names no file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(c.path, "x", error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(ReplaceProblem(c.path), c.error) << c.path;
  }
  for (const auto& entry : fs::directory_iterator("/dev")) {
    EXPECT_EQ(entry.path().filename().string().rfind(".full.tmp-", 0), std::string::npos) << entry.path();
  }
  EXPECT_EQ(ReadFile(folder.File("plain")), "a file, not a folder");
  EXPECT_EQ(ReplaceProblem(folder.File("plain")), "");
  EXPECT_EQ(ReplaceProblem(folder.File("absent.json")), "");

  // A disk that takes only 4 kB: the write comes back short, then fails.
  const std::string report = folder.File("sub/report.json");
  Put(report, "the old report");
  const std::string error = WriteInChild(report, std::string(64 << 10, 'x'), folder.path() + ".error", [] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  fs::remove(folder.path() + ".error");
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(ReadFile(report), "the old report");
  EXPECT_EQ(Names(folder.File("sub")), std::vector<std::string>{"report.json"});

  if (::geteuid() == 0) return;  // root writes into any folder
  fs::permissions(folder.File("sub"), fs::perms::owner_read | fs::perms::owner_exec);
  std::string locked;
  EXPECT_FALSE(WriteFileAtomically(report, "x", locked));
  fs::permissions(folder.File("sub"), fs::perms::owner_all);
  EXPECT_EQ(locked, "cannot create a file in its folder '" + folder.File("sub") + "': Permission denied");
  EXPECT_EQ(ReadFile(report), "the old report");
}

// Names an earlier writer used, or that follow the pattern with a pid that
// can be known: a link planted at any of them still points at the file it
// pointed at, and that file is untouched.
TEST(AtomicFile, ALinkPlantedAtAGuessableTemporaryNameIsNeverWrittenThrough) {
  TemporaryFolder folder;
  const std::string target = folder.File("report.json");
  const std::string victim = folder.File("victim.txt");
  Put(victim, "keep me");
  const std::string pid = std::to_string(::getpid());
  const std::vector<std::string> planted = {
      target + ".tmp",
      target + ".tmp-" + pid,
      target + ".tmp-" + pid + "-events",
      TemporaryPrefix(target) + pid + "-AAAAAAAAAA",
      TemporaryPrefix(target) + std::to_string(DeadPid()) + "-AAAAAAAAAA",
      TemporaryPrefix(target) + "1-AAAAAAAAAA",
  };
  for (const std::string& link : planted) fs::create_symlink(victim, link);
  for (int round = 0; round < 20; ++round) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "report " + std::to_string(round), error)) << error;
  }
  EXPECT_EQ(ReadFile(target), "report 19");
  EXPECT_EQ(ReadFile(victim), "keep me");
  for (const std::string& link : planted) {
    EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(fs::read_symlink(link), victim) << link;
  }
  EXPECT_EQ(Names(folder.path()).size(), planted.size() + 2) << "only the report was added";
}

TEST(AtomicFile, TheTemporaryNameIsUnpredictableAndCarriesThePid) {
  TemporaryFolder folder;
  const std::string target = folder.File("shot.png");
  AtomicFile first, second;
  std::string error;
  ASSERT_TRUE(first.Open(target, error)) << error;
  ASSERT_TRUE(second.Open(target, error)) << error;
  const std::string prefix = folder.File(".shot.png.tmp-") + std::to_string(::getpid()) + "-";
  for (const AtomicFile* file : {&first, &second}) {
    EXPECT_EQ(file->temporaryPath().rfind(prefix, 0), 0u) << file->temporaryPath();
    EXPECT_EQ(file->temporaryPath().size(), prefix.size() + 10) << file->temporaryPath();
  }
  EXPECT_NE(first.temporaryPath(), second.temporaryPath());
  EXPECT_EQ(TemporaryPrefix(target), folder.File(".shot.png.tmp-"));
}

// A replaced file keeps its permissions from the temporary's first byte; a
// new file gets the caller's mode less the umask (the umask is the child's).
TEST(AtomicFile, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  TemporaryFolder folder;
  const auto existing = [&](const std::string& name, mode_t mode) {
    Put(folder.File(name), "old");
    ::chmod(folder.File(name).c_str(), mode);
    return folder.File(name);
  };
  const std::string privateReport = existing("private.json", 0600);
  const std::string groupReport = existing("group.json", 0640);
  const std::string widened = existing("device-id", 0644);
  {
    AtomicFile open;
    std::string error;
    ASSERT_TRUE(open.Open(privateReport, error)) << error;
    EXPECT_EQ(Permissions(open.temporaryPath()), 0600u) << "private from the start";
  }
  const int code = RunInChild([&] {
    std::string error;
    ::umask(022);
    bool ok = WriteFileAtomically(privateReport, "new", error) && WriteFileAtomically(groupReport, "new", error) &&
              WriteFileAtomically(folder.File("new-022.json"), "new", error) &&
              WriteFileAtomically(folder.File("new-0666.png"), "new", error, {.newFile = 0666}) &&
              WriteFileAtomically(widened, "new", error, {.newFile = 0600, .keepOld = false});
    ::umask(077);
    ok = ok && WriteFileAtomically(folder.File("new-077.json"), "new", error);
    return ok ? 0 : 1;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(Permissions(privateReport), 0600u);
  EXPECT_EQ(Permissions(groupReport), 0640u);
  EXPECT_EQ(Permissions(folder.File("new-022.json")), 0644u);
  EXPECT_EQ(Permissions(folder.File("new-0666.png")), 0644u);
  EXPECT_EQ(Permissions(widened), 0600u) << "a file always owner-only becomes so again";
  EXPECT_EQ(Permissions(folder.File("new-077.json")), 0600u);
  EXPECT_EQ(ReadFile(privateReport), "new");
}

// A crash leaves its temporary; the next write to the same target removes
// it once its process is gone, and leaves everything else alone.
TEST(AtomicFile, AStaleTemporaryOfAGoneProcessIsRemovedAndALiveOnesIsKept) {
  TemporaryFolder folder;
  const std::string target = folder.File("report.json");
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t living = ::fork();
  if (living == 0) {
    ::close(hold[1]);
    char byte;
    while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);  // the test closed its end
  }
  ::close(hold[0]);
  const std::string prefix = TemporaryPrefix(target);
  const std::string gone = std::to_string(DeadPid());
  const std::string stale = prefix + gone + "-ABCDEFGHIJ";
  const std::vector<std::string> kept = {
      prefix + std::to_string(living) + "-ABCDEFGHIJ",         // its process still runs
      prefix + std::to_string(::getpid()) + "-ABCDEFGHIJ",     // this process's own, maybe still open
      TemporaryPrefix(folder.File("other.json")) + gone + "-ABCDEFGHIJ",  // another target's
      prefix + gone + "-short",                                // not the pattern
      prefix + gone + "-ABCDEFGHI!",
  };
  Put(stale, "half a report");
  for (const std::string& path : kept) Put(path, "kept");
  const std::string staleLink = prefix + gone + "-KLMNOPQRST";
  fs::create_symlink(folder.File("elsewhere"), staleLink);  // not a file of ours: stays
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "whole", error)) << error;
  ::close(hold[1]);
  ::waitpid(living, nullptr, 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale))) << "the crash's leftover is gone";
  for (const std::string& path : kept) EXPECT_EQ(ReadFile(path), "kept") << path;
  EXPECT_TRUE(fs::is_symlink(staleLink));
  EXPECT_EQ(ReadFile(target), "whole");
  EXPECT_EQ(Names(folder.path()).size(), kept.size() + 2);
}

// Whatever is put in the target's place while the file is written is left
// as it is; the temporary goes, whether the write fails, is abandoned or
// the writer is destroyed.
TEST(AtomicFile, WhatTakesTheTargetsPlaceMeanwhileIsLeftAndNoTemporaryStays) {
  TemporaryFolder folder;
  const std::string target = folder.File("report.json");
  const std::string victim = folder.File("victim.txt");
  Put(victim, "keep me");
  Put(target, "old");
  std::string error;
  {
    AtomicFile file;
    ASSERT_TRUE(file.Open(target, error)) << error;
    ASSERT_TRUE(file.Write("new", error)) << error;
    fs::remove(target);
    fs::create_symlink(victim, target);
    EXPECT_FALSE(file.Commit(error));
    EXPECT_EQ(error, "it is not a regular file but a symbolic link");
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(fs::read_symlink(target), victim);
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"report.json", "victim.txt"}));
  {
    AtomicFile dropped;
    ASSERT_TRUE(dropped.Open(folder.File("dropped.json"), error)) << error;
    ASSERT_TRUE(dropped.Write("never committed", error)) << error;
    EXPECT_TRUE(fs::exists(dropped.temporaryPath()));
  }
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"report.json", "victim.txt"}));
  AtomicFile unopened;
  EXPECT_FALSE(unopened.Write("x", error));
  EXPECT_FALSE(unopened.Commit(error));
}

}  // namespace
}  // namespace engine
