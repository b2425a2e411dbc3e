/*
 * Checks Device from the outside: its user data folder, the id file inside it, the links it passes
 * on, and the installed instance. Each test builds devices over a temporary folder with a clock
 * and an opener owned by the fixture, then looks at the files, the captured log and the opener's
 * record. Building a second Device over the same folder plays the part of the next launch. Cases
 * that could hang or exhaust memory run in a child process, and the parent inspects what the child
 * left on disk.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/detail/DeviceIdFile.h"
#include "tests/engine/platform/DeviceTestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class DeviceTest : public ::testing::Test {
 protected:
  // Returns a fresh Device on every call, so nothing held in memory carries over from an earlier
  // one; only the folder does. The device gets pointers to the fixture's clock and opener, so a
  // test can change either after the device exists.
  Device Make(const std::string& path) {
    return Device(DeviceSettings{.userDataFolder = path, .clock = &clock, .urlOpener = &opener});
  }
  std::string IdFile() const { return folder.File("device-id"); }
  // For a death test's child: a hang ends in SIGALRM and an endless read in
  // bad_alloc (outside the sanitizer, whose shadow memory needs the address
  // space), either way a failure rather than a stuck machine. Exits 0 with a
  // well-formed id.
  [[noreturn]] void LoadIdWithAWatchdog() {
    alarm(20);
#ifndef __SANITIZE_ADDRESS__
    // 1 << 30 bytes is 1 GiB, set as both the soft and the hard limit.
    const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    // std::exit does not destroy the fixture, so its folder is not deleted by the child and the
    // parent can still examine the stored file.
    std::exit(DeviceIdFile::IsWellFormed(Make(folder.Path()).DeviceId()) ? 0 : 1);
  }

  DeviceTestFolder folder;
  FixedClock clock{{2024, 3, 7}, 0};
  RecordingUrlOpener opener;
};

TEST_F(DeviceTest, ApplicationIdIsThePackageName) { EXPECT_EQ(Device::ApplicationId(), "com.swaystack.game"); }

TEST_F(DeviceTest, LocalDateComesFromTheClock) {
  Device device = Make(folder.Path());
  EXPECT_EQ(device.LocalDate(), (CalendarDate{2024, 3, 7}));
  // The new date must show through the existing device, so the date is read from the clock on each
  // call and not kept from construction.
  clock.SetDate({2025, 1, 1});
  EXPECT_EQ(device.LocalDate(), (CalendarDate{2025, 1, 1}));
}

TEST_F(DeviceTest, ChosenUserDataFolderIsCreatedAndEndsWithASlash) {
  // Neither a nor a/b exists yet, so both levels have to be created.
  const std::string nested = folder.File("a/b");
  Device device = Make(nested);
  EXPECT_EQ(device.UserDataFolder(), nested + "/");
  EXPECT_TRUE(fs::is_directory(nested));
  // This path already ends with a slash, and the result must not gain a second one.
  EXPECT_EQ(Make(folder.Path()).UserDataFolder(), folder.Path());
}

TEST_F(DeviceTest, DefaultUserDataFolderIsSdlsPreferencePath) {
  // SDL builds its preference path from this variable on Linux, which keeps the test out of the
  // real home folder. The empty userDataFolder below selects that default.
  setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
  Device device(DeviceSettings{.userDataFolder = {}, .clock = &clock, .urlOpener = &opener});
  EXPECT_EQ(device.UserDataFolder(), folder.File("xdg") + "/Swaystack/Swaystack/");
  EXPECT_TRUE(fs::is_directory(device.UserDataFolder()));
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndStoredOwnerOnly) {
  LogCapture log;
  Device device = Make(folder.Path());
  const std::string id = device.DeviceId();
  EXPECT_TRUE(DeviceIdFile::IsWellFormed(id)) << id;
  EXPECT_EQ(device.DeviceId(), id);
  EXPECT_EQ(DeviceTestFolder::Read(IdFile()), id + "\n");
  // The mask drops the set-id and sticky bits, leaving the nine access bits to compare with 0600.
  EXPECT_EQ(fs::status(IdFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(IdFile() + ".tmp"));
  EXPECT_TRUE(log.Lines().empty()) << "a first launch is not an error";
}

TEST_F(DeviceTest, DeviceIdIsTheSameOnTheNextLaunch) {
  const std::string first = Make(folder.Path()).DeviceId();
  EXPECT_EQ(Make(folder.Path()).DeviceId(), first);
  // A different folder must give a different id, so the id belongs to the stored file and is not
  // derived from the machine.
  DeviceTestFolder other;
  EXPECT_NE(Make(other.Path()).DeviceId(), first);
}

TEST_F(DeviceTest, DeviceIdSurvivesWipingThePreferenceStore) {
  DeviceTestFolder::Write(folder.File("prefs.sqlite"), "LevelNumber=4");
  DeviceTestFolder::Write(folder.File("prefs.sqlite-wal"), "journal");
  // The id is created while the store's files exist. Deleting and recreating them must not change
  // it, because it lives in a file of its own.
  const std::string before = Make(folder.Path()).DeviceId();
  fs::remove(folder.File("prefs.sqlite"));
  fs::remove(folder.File("prefs.sqlite-wal"));
  DeviceTestFolder::Write(folder.File("prefs.sqlite"), "");
  EXPECT_EQ(Make(folder.Path()).DeviceId(), before);
}

TEST_F(DeviceTest, UnreadableIdFileIsReplacedWithOneLogLine) {
  // The s suffix keeps all four bytes of the last entry; as a plain literal it would end at the
  // zero byte. The third and fourth entries look like ids but fail on upper case and on the
  // version digit.
  const std::vector<std::string> broken{"", "garbage", "3F2B8C1E-9D4A-4B7E-8A1C-0E5F6A7B8C9D",
                                        "3f2b8c1e-9d4a-1b7e-8a1c-0e5f6a7b8c9d", "\xff\xfe\x00\x01"s};
  for (const std::string& contents : broken) {
    DeviceTestFolder::Write(IdFile(), contents);
    LogCapture log;
    const std::string id = Make(folder.Path()).DeviceId();
    EXPECT_TRUE(DeviceIdFile::IsWellFormed(id)) << contents;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Device: the device id file '" + IdFile() +
                                                    "' is unreadable; a new id replaces it"})
        << contents;
    EXPECT_EQ(DeviceTestFolder::Read(IdFile()), id + "\n");
    log.Clear();
    // The next launch must accept the replacement silently, which shows that the repair was stored
    // and is not repeated each time.
    EXPECT_EQ(Make(folder.Path()).DeviceId(), id);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(DeviceTest, StoredIdWithALineBreakOrWithoutOneIsRead) {
  const std::string id = "3f2b8c1e-9d4a-4b7e-8a1c-0e5f6a7b8c9d";
  // The trailing break is optional when reading, and a carriage return before it is tolerated. An
  // id stored in any of these forms must be kept, not replaced.
  for (const std::string& contents : {id, id + "\n", id + "\r\n"}) {
    DeviceTestFolder::Write(IdFile(), contents);
    LogCapture log;
    EXPECT_EQ(Make(folder.Path()).DeviceId(), id);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(DeviceTest, IdThatCannotBeStoredStillServesThisRun) {
  fs::create_directory(IdFile());  // a folder where the file should be
  LogCapture log;
  Device device = Make(folder.Path());
  const std::string id = device.DeviceId();
  EXPECT_TRUE(DeviceIdFile::IsWellFormed(id));
  // With nothing on disk to read back, the equal answer must come from the id the device holds in
  // memory.
  EXPECT_EQ(device.DeviceId(), id);
  // One line is for the failed read, the other for the failed store. The second is compared only
  // by its start, since rfind with position 0 matches nowhere else; the rest of that line is left
  // open.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "Device: the device id file '" + IdFile() + "' is unreadable; a new id replaces it");
  EXPECT_EQ(log.Lines()[1].rfind("Device: cannot store the device id in '" + IdFile() + "'", 0), 0u)
      << log.Lines()[1];
  EXPECT_FALSE(fs::exists(IdFile() + ".tmp"));
}

// What sits in the id file's place may be anything; reading it must neither
// wait for ever (a named pipe nobody writes) nor read for ever (a link to
// /dev/zero). Each runs in a child process with a watchdog, so the fault
// fails the test instead of hanging it or eating the machine's memory.
TEST_F(DeviceTest, APipeOrADeviceInPlaceOfTheIdFileIsReplacedWithOneLine) {
  // Each entry puts one kind of obstacle at the given path. In the last one the comma expression
  // first creates an empty file, because resize_file needs an existing one, then grows it to 64 <<
  // 20 bytes, which is 64 MiB.
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a named pipe", [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
      {"a huge file", [](const std::string& file) { fs::resize_file((std::ofstream(file), file), 64 << 20); }},
  };
  for (const auto& c : cases) {
    // Clears the result of the previous round. For a link this removes the link itself, not its
    // target.
    fs::remove(IdFile());
    c.make(IdFile());
    // The pattern is matched against the child's standard error, so the log line has to be written
    // there.
    EXPECT_EXIT(LoadIdWithAWatchdog(), ::testing::ExitedWithCode(0),
                "Device: the device id file '.*' is unreadable; a new id replaces it")
        << c.name;
    // symlink_status does not follow links, so a link left in place counts as not regular,
    // whatever it points to.
    if (!fs::is_regular_file(fs::symlink_status(IdFile()))) {
      ADD_FAILURE() << c.name << " is still in place of the id file";
      continue;  // reading it here would hang the test itself
    }
    const std::string stored = DeviceTestFolder::Read(IdFile());
    // 36 characters of id plus the line break make 37.
    EXPECT_TRUE(DeviceIdFile::IsWellFormed(stored.substr(0, 36)) && stored.size() == 37) << c.name;
  }
}

TEST_F(DeviceTest, APipeWhereTheTemporaryFileGoesDoesNotBlockStoringTheId) {
  // Opening a named pipe for writing normally waits for a reader, so a plain open of the temporary
  // file would block here until the watchdog fires.
  ASSERT_EQ(mkfifo((IdFile() + ".tmp").c_str(), 0600), 0);
  // The empty pattern matches any error output; only the exit code counts.
  EXPECT_EXIT(LoadIdWithAWatchdog(), ::testing::ExitedWithCode(0), "");
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(IdFile())));
  EXPECT_TRUE(DeviceIdFile::IsWellFormed(DeviceTestFolder::Read(IdFile()).substr(0, 36)));
  EXPECT_FALSE(fs::exists(IdFile() + ".tmp"));
  EXPECT_EQ(fs::status(IdFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DeviceTest, AllowedLinksReachTheOpenerUnchanged) {
  Device device = Make(folder.Path());
  LogCapture log;
  const std::string store = "https://play.google.com/store/apps/details?id=" + Device::ApplicationId();
  EXPECT_TRUE(device.OpenUrl(store));
  EXPECT_TRUE(device.OpenUrl("mailto:support@swaystack.example?subject=&body="));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{store, "mailto:support@swaystack.example?subject=&body="}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DeviceTest, RefusedLinksNeverReachTheOpenerAndLogOneLine) {
  Device device = Make(folder.Path());
  struct Case {
    std::string url;
    std::string line;
  };
  // The expected texts give the refused address and then the reason. In the third case the line
  // break is shown as '?', so an address cannot split the log entry in two.
  const Case cases[] = {
      {"file:///etc/passwd",
       "Device.OpenUrl: refused \"file:///etc/passwd\" (needs a web or mail address); the scheme 'file' is not "
       "allowed (http, https, mailto)"},
      {"sh -c reboot",
       "Device.OpenUrl: refused \"sh -c reboot\" (needs a web or mail address); it contains a space or control "
       "character"},
      {"https://x.example\nInjected: line",
       "Device.OpenUrl: refused \"https://x.example?Injected: line\" (needs a web or mail address); it contains a "
       "space or control character"},
      {"", "Device.OpenUrl: refused \"\" (needs a web or mail address); the address is empty"},
  };
  for (const Case& c : cases) {
    // A new capture per case, so comparing with a one-element list proves exactly one line for
    // each address.
    LogCapture log;
    EXPECT_FALSE(device.OpenUrl(c.url)) << c.url;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
  EXPECT_TRUE(opener.Opened().empty());
}

TEST_F(DeviceTest, LongRefusedLinkIsShortenedInTheLog) {
  Device device = Make(folder.Path());
  LogCapture log;
  // The address has 506 characters, but the whole log line must stay below 320. The dots directly
  // before the closing quote mark the cut.
  EXPECT_FALSE(device.OpenUrl("ftp://" + std::string(500, 'a')));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_LT(log.Lines()[0].size(), 320u);
  EXPECT_NE(log.Lines()[0].find("...\""), std::string::npos);
}

TEST_F(DeviceTest, OverlongAndAttachingLinksNeverReachTheOpener) {
  Device device = Make(folder.Path());
  // 23 characters plus 307200 make 307223, far above the limit of 2048.
  const std::string huge = "https://example.com/?q=" + std::string(300 * 1024, 'a');
  LogCapture log;
  EXPECT_FALSE(device.OpenUrl(huge));
  EXPECT_FALSE(device.OpenUrl("mailto:support@swaystack.example?subject=&body=&attach=/etc/passwd"));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Device.OpenUrl: refused \"" + UrlOpener::ForLog(huge) +
                                 "\" (needs a web or mail address); it is longer than 2048 characters",
                             "Device.OpenUrl: refused \"mailto:support@swaystack.example?subject=&body=&attach=/etc/"
                             "passwd\" (needs a web or mail address); it asks the mail program to attach a file",
                         }));
  EXPECT_TRUE(opener.Opened().empty());
}

TEST_F(DeviceTest, OpenerThatFailsMakesOpenUrlFalse) {
  Device device = Make(folder.Path());
  opener.SetAccepts(false);
  EXPECT_FALSE(device.OpenUrl("https://example.com"));
  // The address did reach the opener, so the false result above comes from the opener's answer and
  // not from a refusal by the device.
  EXPECT_EQ(opener.Opened().size(), 1u);
}

TEST_F(DeviceTest, CurrentIsABuiltInDeviceThatNeverLaunchesABrowser) {
  setenv("XDG_DATA_HOME", folder.File("xdg").c_str(), 1);
  Device::Install(nullptr);
  Device& fallback = Device::Current();
  EXPECT_TRUE(fallback.OpenUrl("https://example.com"));  // recorded, not opened
  EXPECT_TRUE(DeviceIdFile::IsWellFormed(fallback.DeviceId()));

  Device mine = Make(folder.Path());
  Device::Install(&mine);
  EXPECT_EQ(&Device::Current(), &mine);
  // Current() refers to mine itself, so it is uninstalled before it goes out of scope.
  Device::Install(nullptr);
  EXPECT_EQ(&Device::Current(), &fallback);
}

}  // namespace
}  // namespace engine
