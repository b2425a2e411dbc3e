// What the store does with each kind of thing it may find at its path, for the
// game's own store and for a path the user named: what happens to the file
// (kept, set aside, refused, used) and to the run (its one log line or the
// refusal), with the file's bytes, mode and owner checked afterwards.
//
// Each case opens the store in a child process, so a case can run as another
// user: as root, the child drops to "nobody".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/engine/platform/PreferenceStoreTestFiles.h"

namespace engine {
namespace {

// What becomes of the thing at the path.
enum class Fate {
  kKept,      // the run keeps preferences in memory; the file is exactly as it was
  kSetAside,  // renamed to <file>.corrupt-1 exactly as it was; an empty store replaces it
  kRefused,   // a named path that is no store: not opened, exactly as it was
  kUsed,      // a good store: it works, and its values stay
};

// Who opens the store.
enum class RunAs {
  kSelf,
  kOwnerOfTheFolder,  // as root: "nobody", who owns the folder and the file
  kOtherThanTheFile,  // as root: "nobody", who owns the folder but not the file
};

struct OddFile {
  const char* name;
  std::function<void(const std::string& path)> make;  // what lies at the path
  bool given;          // the path was named on the command line
  RunAs runAs;
  Fate fate;
  std::string reason;  // the log line's or the refusal's reason; unused for kUsed
};

// A description of whatever lies at `path`: its kind, mode, owner and content
// (a folder with everything in it, a link with what it points to). Equal
// descriptions mean nothing there changed.
std::string Describe(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  const std::string owner = " mode " + std::to_string(info.st_mode & 07777) + " uid " + std::to_string(info.st_uid);
  if (S_ISLNK(info.st_mode)) {
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    const fs::path resolved = target.is_absolute() ? target : fs::path(path).parent_path() / target;
    return "link to " + target.string() + " (" + Describe(resolved.string()) + ")";
  }
  if (S_ISREG(info.st_mode)) {
    const std::string bytes = ReadBytes(path);
    return "file" + owner + " size " + std::to_string(bytes.size()) + " hash " +
           std::to_string(std::hash<std::string>{}(bytes));
  }
  if (S_ISDIR(info.st_mode)) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(path)) {
      entries[entry.path().filename().string()] = Describe(entry.path().string());
    }
    std::string text = "folder" + owner + " {";
    for (const auto& [name, description] : entries) text += " " + name + ": " + description + ";";
    return text + " }";
  }
  if (S_ISFIFO(info.st_mode)) return "pipe" + owner;
  if (S_ISCHR(info.st_mode)) {
    return "device" + owner + " " + std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
  }
  return "other" + owner;
}

uid_t NobodyId() {
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? nobody->pw_uid : 65534;
}

// Runs in a child: opens the store as the case asks, writes one value and
// reports line by line: "refused REFUSAL", or "persistent"/"memory", the
// write's result and the value read back; then "log LINE" for each log line.
[[noreturn]] void OpenAndReport(const OddFile& c, const std::string& path, int reportFd) {
  if (c.runAs != RunAs::kSelf && ::geteuid() == 0) {
    const uid_t nobody = NobodyId();
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(5);
  }
  LogCapture capture;
  {
    std::unique_ptr<PreferenceStore> store;
    std::string refusal;
    if (c.given) {
      store = PreferenceStore::OpenGivenPath(path, refusal);
    } else {
      store = std::make_unique<PreferenceStore>(path);
    }
    if (!store) {
      WriteLine(reportFd, "refused " + refusal);
    } else {
      WriteLine(reportFd, store->IsPersistent() ? "persistent" : "memory");
      WriteLine(reportFd, store->SetInt("LevelNumber", 7) ? "saved" : "not saved");
      WriteLine(reportFd, std::to_string(store->GetInt("LevelNumber", -1)));
    }
  }
  for (const std::string& line : capture.Lines()) WriteLine(reportFd, "log " + line);
  ::_exit(0);
}

class OddFileTest : public PreferenceStoreFile {
 protected:
  // The bytes of a good store holding LevelNumber = 12, closed cleanly.
  std::string Store() const { return HealthyStoreBytes(3); }
  // A good store of a few dozen pages, cut after its first half.
  std::string HalfAStore() const {
    const std::string bytes = HealthyStoreBytes(120);
    return bytes.substr(0, bytes.size() / 2);
  }
  // `bytes` with one header byte set, as a hand edit or a newer program would.
  std::string WithByte(std::string bytes, std::size_t at, char value) const {
    bytes.at(at) = value;
    return bytes;
  }
  std::string OtherProgramsDatabase() const {
    const std::string scratch = Path("scratch.sqlite3");
    {
      RawDatabase raw(scratch);
      raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER)");
    }
    std::string bytes = ReadBytes(scratch);
    fs::remove(scratch);
    return bytes;
  }
  std::string NewerGamesStore() const {
    const std::string scratch = Path("scratch.sqlite3");
    WriteBytes(scratch, Store());
    {
      RawDatabase raw(scratch);
      raw.Exec("PRAGMA user_version = 99");
    }
    std::string bytes = ReadBytes(scratch);
    fs::remove(scratch);
    return bytes;
  }
  static std::function<void(const std::string&)> File(std::string bytes, mode_t mode = 0600) {
    return [bytes, mode](const std::string& path) {
      WriteBytes(path, bytes);
      ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
  }

  void Run(const std::vector<OddFile>& cases) {
    for (const OddFile& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (c.given ? ", named on the command line" : ", the game's own store"));
      RunCase(c);
    }
  }

 private:
  void RunCase(const OddFile& c) {
    for (const std::string& name : FilesStartingWith("")) fs::remove_all(Path(name));
    const std::string path = c.make ? Path() : "";
    if (c.make) c.make(path);
    if (c.runAs != RunAs::kSelf && ::geteuid() == 0) {
      const uid_t nobody = NobodyId();
      ASSERT_EQ(::chown(m_dir.c_str(), nobody, nobody), 0);
      if (c.runAs == RunAs::kOwnerOfTheFolder) {
        ASSERT_EQ(::lchown(path.c_str(), nobody, nobody), 0);
      }
    }
    const std::string before = Describe(path);
    const std::string folderBefore = Describe(m_dir);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      OpenAndReport(c, path, fds[1]);
    }
    ::close(fds[1]);
    const std::vector<std::string> report = ReadLinesUntilClosed(fds[0]);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ASSERT_FALSE(report.empty());
    const std::vector<std::string> logged = Logged(report);
    const std::string quoted = "\"" + path + "\"";

    switch (c.fate) {
      case Fate::kRefused:
        EXPECT_EQ(report[0], "refused " + quoted + ": " + c.reason + "; refused, the file is left as it is");
        EXPECT_TRUE(logged.empty()) << logged.front();
        EXPECT_EQ(Describe(m_dir), folderBefore) << "nothing in the folder may change";
        break;
      case Fate::kKept:
        ExpectRun(report, "memory", "not saved", "7");
        EXPECT_EQ(logged, std::vector<std::string>{"PreferenceStore: " + quoted + ": " + c.reason +
                                                   "; keeping preferences in memory, nothing is saved this run"});
        EXPECT_EQ(Describe(path), before);
        EXPECT_EQ(Describe(m_dir), folderBefore) << "nothing beside it may appear either";
        break;
      case Fate::kSetAside: {
        ExpectRun(report, "persistent", "saved", "7");
        EXPECT_EQ(logged, std::vector<std::string>{"PreferenceStore: " + quoted + ": " + c.reason +
                                                   "; moved it aside to \"" + path +
                                                   ".corrupt-1\" and started an empty store"});
        EXPECT_EQ(Describe(path + ".corrupt-1"), before) << "set aside exactly as it was";
        EXPECT_EQ(Permissions(path), 0600u);
        LogCapture quiet;
        EXPECT_EQ(PreferenceStore(path).GetInt("LevelNumber"), 7);
        break;
      }
      case Fate::kUsed: {
        ExpectRun(report, "persistent", "saved", "7");
        EXPECT_TRUE(logged.empty()) << logged.front();
        EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt").empty());
        struct stat link {};
        ASSERT_EQ(::lstat(path.c_str(), &link), 0);
        EXPECT_EQ(S_ISLNK(link.st_mode), before.rfind("link", 0) == 0) << "a link stays a link";
        EXPECT_EQ(Permissions(path), 0600u) << "narrowed once judged a store";
        LogCapture quiet;
        const PreferenceStore reopened(path);
        EXPECT_EQ(reopened.GetInt("LevelNumber"), 7);
        EXPECT_TRUE(quiet.Lines().empty());
        break;
      }
    }
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(m_dir.c_str(), 0, 0), 0);
    }
  }

  static void ExpectRun(const std::vector<std::string>& report, const char* where, const char* write,
                        const char* readBack) {
    ASSERT_GE(report.size(), 3u) << ::testing::PrintToString(report);
    EXPECT_EQ(report[0], where);
    EXPECT_EQ(report[1], write);
    EXPECT_EQ(report[2], readBack) << "this run sees its own write";
  }
  static std::vector<std::string> Logged(const std::vector<std::string>& report) {
    std::vector<std::string> lines;
    for (const std::string& line : report) {
      if (line.rfind("log ", 0) == 0) lines.push_back(line.substr(4));
    }
    return lines;
  }
};

TEST_F(OddFileTest, EachKindOfFileMeetsItsFate) {
  const std::string text = "# Swaystack\nA game.\n";
  const auto folder = [](const std::string& path) {
    fs::create_directory(path);
    WriteBytes(path + "/inside.txt", "kept with the folder");
  };
  const auto pipe = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); };
  const auto linkToNull = [](const std::string& path) { fs::create_symlink("/dev/null", path); };
  const auto linkToFolder = [this](const std::string& path) {
    fs::create_directory(Path("elsewhere"));
    WriteBytes(Path("elsewhere/inside.txt"), "kept");
    fs::create_symlink(Path("elsewhere"), path);
  };
  const auto linkToStore = [this](const std::string& path) {
    File(Store(), 0644)(Path("real.sqlite3"));
    fs::create_symlink("real.sqlite3", path);
  };
  std::vector<OddFile> cases = {
      // A newer game's store: kept untouched, never overwritten, never set aside.
      {"a newer format version", File(NewerGamesStore()), false, RunAs::kSelf, Fate::kKept,
       "has format version 99, newer than this game's 1, so it is kept untouched"},
      {"a newer format version", File(NewerGamesStore()), true, RunAs::kSelf, Fate::kKept,
       "has format version 99, newer than this game's 1, so it is kept untouched"},
      {"an unknown schema format (header byte 47 = 5)", File(WithByte(Store(), 47, 5)), false, RunAs::kSelf,
       Fate::kKept, "needs a newer SQLite (schema format 5), so it is kept untouched"},
      {"a newer write version (header byte 18 = 3)", File(WithByte(Store(), 18, 3)), false, RunAs::kSelf,
       Fate::kKept, "needs a newer SQLite (file format write version 3, read version 2), so it is kept untouched"},
      {"a newer read version (header byte 19 = 3)", File(WithByte(Store(), 19, 3)), false, RunAs::kSelf,
       Fate::kKept, "needs a newer SQLite (file format write version 2, read version 3), so it is kept untouched"},
      // Damage: the game's own store is set aside; a named one is refused.
      {"a damaged header (page size)", File(WithByte(Store(), 16, 3)), false, RunAs::kSelf, Fate::kSetAside,
       "is not an SQLite database"},
      {"a damaged header (page size)", File(WithByte(Store(), 16, 3)), true, RunAs::kSelf, Fate::kRefused,
       "is not an SQLite database"},
      {"a store cut in half", File(HalfAStore()), true, RunAs::kSelf, Fate::kRefused,
       "is damaged (database disk image is malformed)"},
      {"another program's database", File(OtherProgramsDatabase(), 0644), true, RunAs::kSelf, Fate::kRefused,
       "holds other tables, not preferences"},
      // Only unavailable: kept as it is.
      {"a read-only store", File(Store(), 0400), false, RunAs::kOwnerOfTheFolder, Fate::kKept,
       "cannot be written (Permission denied)"},
      {"a read-only store", File(Store(), 0400), true, RunAs::kOwnerOfTheFolder, Fate::kKept,
       "cannot be written (Permission denied)"},
      // Not files: the game's own path is cleared; a named one is refused.
      {"a folder", folder, false, RunAs::kSelf, Fate::kSetAside, "is a directory"},
      {"a folder", folder, true, RunAs::kSelf, Fate::kRefused, "is a directory"},
      {"a named pipe", pipe, false, RunAs::kSelf, Fate::kSetAside, "is a named pipe"},
      {"a named pipe", pipe, true, RunAs::kSelf, Fate::kRefused, "is a named pipe"},
      {"a link to /dev/null", linkToNull, false, RunAs::kSelf, Fate::kSetAside, "is a device"},
      {"a link to /dev/null", linkToNull, true, RunAs::kSelf, Fate::kRefused, "is a device"},
      {"a link to a folder", linkToFolder, true, RunAs::kSelf, Fate::kRefused, "is a directory"},
      {"a README", File(text, 0644), false, RunAs::kSelf, Fate::kSetAside, "is not an SQLite database"},
      {"a README", File(text, 0644), true, RunAs::kSelf, Fate::kRefused, "is not an SQLite database"},
      {"an empty path", nullptr, true, RunAs::kSelf, Fate::kRefused, "names no file"},
      // Good stores, straight or through a link.
      {"a store with wide permissions", File(Store(), 0644), true, RunAs::kSelf, Fate::kUsed, ""},
      {"a link to a store", linkToStore, false, RunAs::kSelf, Fate::kUsed, ""},
      {"a link to a store", linkToStore, true, RunAs::kSelf, Fate::kUsed, ""},
  };
  if (::geteuid() == 0) {
    const auto device = [](const std::string& path) {
      ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
    };
    cases.push_back({"a device node", device, false, RunAs::kSelf, Fate::kSetAside, "is a device"});
    cases.push_back({"a device node", device, true, RunAs::kSelf, Fate::kRefused, "is a device"});
  }
  Run(cases);
}

// Needs a second user: root opens the store as "nobody".
TEST_F(OddFileTest, AStoreOfAnotherUserIsKeptAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  Run({
      {"another user's store", File(Store()), false, RunAs::kOtherThanTheFile, Fate::kKept,
       "cannot be opened (Permission denied)"},
      {"another user's store", File(Store()), true, RunAs::kOtherThanTheFile, Fate::kKept,
       "cannot be opened (Permission denied)"},
  });
}

}  // namespace
}  // namespace engine
