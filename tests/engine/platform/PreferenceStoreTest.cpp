/*
 * Drives the preference store through real files in a scratch folder and checks three things after
 * each scenario: what calls return, what the file holds when opened again, and which log lines
 * appeared. The tests move from plain values to files that are damaged, foreign or locked, then to
 * child processes that hit a size limit or are killed in mid-write, and end with the Prefs facade
 * that forwards to an installed store. Many tests put a store in an inner block, because its
 * destructor must close the file before the next step reopens, edits or inspects it.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "tests/engine/platform/PreferenceStoreTestFiles.h"

namespace engine {
namespace {

// --- values --------------------------------------------------------------

struct IntCase {
  std::string key;
  int value;
};
struct StringCase {
  std::string key;
  std::string value;
};

// The list is built once and shared by several tests. Its keys must stay distinct from those in
// StringCases, because both lists are written to one store and a key holds a single value, so a
// shared key would lose its first value.
const std::vector<IntCase>& IntCases() {
  static const std::vector<IntCase> cases = {
      {"LevelNumber", 3},
      {"TotalMoney", INT_MAX},
      {"lowest", INT_MIN},
      {"zero", 0},
      {"minus one", -1},
      {"", 17},  // the empty key is a key like any other
      {"nul", 5},
      {std::string("nul\0tail", 8), 6},  // must not collide with "nul"
      {"'; DROP TABLE prefs; --", 42},
      {"ключ \xF0\x9F\x94\x91", 99},
  };
  return cases;
}

const std::vector<StringCase>& StringCases() {
  // Values with embedded nul characters are built with an explicit length; from a plain literal
  // the string would end at the first nul, and the case would test only "a".
  static const std::vector<StringCase> cases = {
      {"LastEarningDate", "2024.3.7"},
      {"empty text", ""},
      {"quotes", "it's \"quoted\"; DROP TABLE prefs; --"},
      {"unicode", "Grüße \xE2\x9C\x93"},
      {"nul inside", std::string("a\0b\0c", 5)},
      {"long", std::string(100000, 'x')},
  };
  return cases;
}

// Checks both lists against one store. The fallbacks passed here, -12345 and "default", are not
// among the expected values, so a lost key cannot pass as a stored one; this matters most for the
// empty text and the zero.
void ExpectAllCases(const PreferenceStore& store, const char* when) {
  for (const IntCase& c : IntCases()) {
    EXPECT_TRUE(store.HasKey(c.key)) << when << " key " << c.key;
    EXPECT_EQ(store.GetInt(c.key, -12345), c.value) << when << " key " << c.key;
  }
  for (const StringCase& c : StringCases()) {
    EXPECT_TRUE(store.HasKey(c.key)) << when << " key " << c.key;
    EXPECT_EQ(store.GetString(c.key, "default"), c.value) << when << " key " << c.key;
  }
}

TEST_F(PreferenceStoreFile, ValuesRoundTripAndSurviveReopening) {
  LogCapture capture;
  {
    // This store is closed at the end of the block, so the second check reads what reached the
    // file and not what one open connection remembers.
    PreferenceStore store(Path());
    EXPECT_TRUE(store.IsPersistent());
    for (const IntCase& c : IntCases()) EXPECT_TRUE(store.SetInt(c.key, c.value)) << c.key;
    for (const StringCase& c : StringCases()) EXPECT_TRUE(store.SetString(c.key, c.value)) << c.key;
    ExpectAllCases(store, "before reopening");
  }
  PreferenceStore reopened(Path());
  ExpectAllCases(reopened, "after reopening");
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST_F(PreferenceStoreFile, MissingKeysReadAsTheDefault) {
  PreferenceStore store(Path());
  store.SetInt("present", 1);
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetInt("absent", -5), -5);
  EXPECT_EQ(store.GetString("absent"), "");
  EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  EXPECT_FALSE(store.HasKey("absent"));
  // A default-constructed view is the empty key, not an SQL NULL.
  EXPECT_FALSE(store.HasKey(std::string_view{}));
  // Writing through the null view and reading back through "" shows that both name the same entry.
  EXPECT_TRUE(store.SetInt(std::string_view{}, 4));
  EXPECT_EQ(store.GetInt(""), 4);
}

TEST_F(PreferenceStoreFile, EachKeyHoldsOneValueOfEitherKind) {
  PreferenceStore store(Path());
  struct Step {
    const char* what;
    std::function<void(PreferenceStore&)> write;
    // Here -1 means that the key holds text, just as "d" in the next field means that it holds an
    // integer.
    int expectedInt;  // GetInt("k", -1)
    std::string expectedString;  // GetString("k", "d")
  };
  const Step steps[] = {
      {"string that looks like a number", [](PreferenceStore& s) { s.SetString("k", "12"); }, -1, "12"},
      {"int replaces the string", [](PreferenceStore& s) { s.SetInt("k", 3); }, 3, "d"},
      {"string replaces the int", [](PreferenceStore& s) { s.SetString("k", "three"); }, -1, "three"},
      {"int again", [](PreferenceStore& s) { s.SetInt("k", 0); }, 0, "d"},
  };
  // The steps build on one another in a single store, so their order matters: each write must
  // replace the value of the other kind left by the step before.
  for (const Step& step : steps) {
    step.write(store);
    EXPECT_TRUE(store.HasKey("k")) << step.what;
    EXPECT_EQ(store.GetInt("k", -1), step.expectedInt) << step.what;
    EXPECT_EQ(store.GetString("k", "d"), step.expectedString) << step.what;
  }
}

TEST_F(PreferenceStoreFile, DeleteKeyRemovesOnlyThatKey) {
  {
    PreferenceStore store(Path());
    store.SetInt("AUDIO", 1);
    store.SetString("HAPTIC", "1");
    store.SetInt("LevelNumber", 8);
    EXPECT_TRUE(store.DeleteKey("AUDIO"));
    EXPECT_TRUE(store.DeleteKey("HAPTIC"));
    // Deleting a key that was never stored counts as success, since the wanted state already
    // holds.
    EXPECT_TRUE(store.DeleteKey("never stored"));
    EXPECT_FALSE(store.HasKey("AUDIO"));
    // The stored value was also 1, so this line only shows that the default comes back; the HasKey
    // check above is what proves the removal.
    EXPECT_EQ(store.GetInt("AUDIO", 1), 1);
    EXPECT_FALSE(store.HasKey("HAPTIC"));
  }
  PreferenceStore reopened(Path());
  EXPECT_FALSE(reopened.HasKey("AUDIO"));
  EXPECT_FALSE(reopened.HasKey("HAPTIC"));
  EXPECT_EQ(reopened.GetInt("LevelNumber"), 8);
}

TEST_F(PreferenceStoreFile, DeleteAllEmptiesTheStoreAndItStaysEmpty) {
  {
    PreferenceStore store(Path());
    for (const IntCase& c : IntCases()) store.SetInt(c.key, c.value);
    for (const StringCase& c : StringCases()) store.SetString(c.key, c.value);
    EXPECT_TRUE(store.DeleteAll());
    for (const IntCase& c : IntCases()) EXPECT_FALSE(store.HasKey(c.key)) << c.key;
    for (const StringCase& c : StringCases()) EXPECT_FALSE(store.HasKey(c.key)) << c.key;
    EXPECT_TRUE(store.SetInt("LevelNumber", 1));  // still writable after a wipe
  }
  PreferenceStore reopened(Path());
  EXPECT_EQ(reopened.GetInt("LevelNumber"), 1);
  EXPECT_FALSE(reopened.HasKey("TotalMoney"));
  EXPECT_FALSE(reopened.HasKey("LastEarningDate"));
}

// --- the file ------------------------------------------------------------

TEST_F(PreferenceStoreFile, FilesAreOwnerOnlyWhateverTheUmask) {
  // With a umask of 0 the system strips no permission bits, so the 0600 checked below must come
  // from the store itself. The umask belongs to the whole process, which is why the old value is
  // put back at the end.
  const mode_t previous = ::umask(0);
  {
    PreferenceStore store(Path());
    store.SetInt("LevelNumber", 1);  // the log and its index exist from here on
    for (const char* suffix : {"", "-wal", "-shm"}) {
      ASSERT_TRUE(fs::exists(Path() + suffix)) << suffix;
      EXPECT_EQ(Permissions(Path() + suffix), 0600u) << suffix;
    }
  }
  // A file left with wider permissions (by hand, or an older build) is narrowed.
  const std::string wide = Path("wide.sqlite3");
  // An empty file counts as a new store, so it can be opened and narrowed without being set aside.
  WriteBytes(wide, "");
  ::chmod(wide.c_str(), 0644);
  {
    PreferenceStore store(wide);
    EXPECT_EQ(Permissions(wide), 0600u);
  }
  ::umask(previous);
}

TEST_F(PreferenceStoreFile, EmptyExistingFileIsAnEmptyStore) {
  WriteBytes(Path(), "");
  LogCapture capture;
  {
    PreferenceStore store(Path());
    EXPECT_FALSE(store.HasKey("LevelNumber"));
    EXPECT_TRUE(store.SetInt("LevelNumber", 2));
  }
  // The temporary store opens the file afresh and closes it at the end of the statement. The value
  // 2 shows that the empty file was filled in place, and the checks after it show that nothing was
  // logged or moved.
  EXPECT_EQ(PreferenceStore(Path()).GetInt("LevelNumber"), 2);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt").empty());
}

struct BadFileCase {
  const char* name;
  std::function<std::string()> make;  // the bad file's bytes
  const char* reason;                 // how the log line names the problem (its start)
};

class BadFileTest : public PreferenceStoreFile {
 protected:
  // The store must span more than five pages of 4096 bytes, because one case below blanks the
  // fourth page and expects the rest of the file to stay readable.
  std::string Healthy() const { return HealthyStoreBytes(120); }
  // `start` with `sql` run straight on it by SQLite, as a hand edit or another program would.
  std::string Edited(const std::string& start, const std::string& sql) const {
    // The edit happens in a scratch file whose name does not begin with prefs.sqlite3, so it stays
    // apart from the store under test. The raw connection must close before the bytes are read, or
    // part of the edit could still be missing from the main file. An empty start gives SQLite a
    // new database to fill.
    const std::string scratch = Path("scratch.sqlite3");
    WriteBytes(scratch, start);
    {
      RawDatabase raw(scratch);
      raw.Exec(sql);
    }
    std::string bytes = ReadBytes(scratch);
    fs::remove(scratch);
    return bytes;
  }
};

TEST_F(BadFileTest, UnreadableStoreIsMovedAsideAndReplacedByAnEmptyOne) {
  const BadFileCase cases[] = {
      {"random bytes", [] { return RandomBytes(4096, 7); }, "is not an SQLite database"},
      {"a text file",
       [] {
         std::string text;
         for (int i = 0; i < 200; ++i) text += "LevelNumber=3\n";
         return text;
       },
       "is not an SQLite database"},
      {"cut in half",
       [this] {
         const std::string bytes = Healthy();
         return bytes.substr(0, bytes.size() / 2);
       },
       "is damaged (database disk image is malformed)"},
      {"cut inside the header", [this] { return Healthy().substr(0, 60); },
       "is damaged (database disk image is malformed)"},
      {"a page of zeros",
       [this] {
         // Pages are numbered from 1, so blanking bytes 12288 to 16383 wipes page 4, the page
         // named in the expected reason. The header on page 1 stays intact, so the file still
         // opens as a database and the fault shows only in the integrity check.
         std::string bytes = Healthy();
         EXPECT_GT(bytes.size(), 5u * 4096);
         std::fill(bytes.begin() + 3 * 4096, bytes.begin() + 4 * 4096, '\0');
         return bytes;
       },
       "failed its integrity check (Page 4: btreeInitPage() returns error code 11)"},
      {"another program's database",
       [this] { return Edited("", "CREATE TABLE scores (name TEXT, points INTEGER)"); },
       "holds other tables, not preferences"},
      {"a different preferences table",
       [this] {
         return Edited("", "CREATE TABLE prefs (name TEXT, number INTEGER); PRAGMA user_version = 1");
       },
       "has an unexpected preferences table"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Files from the previous case must go, or .corrupt-1 would be taken and this case's file
    // would get a higher number than the one expected below.
    for (const std::string& leftover : FilesStartingWith("prefs.sqlite3")) fs::remove(Path(leftover));
    const std::string bad = c.make();
    WriteBytes(Path(), bad);

    LogCapture capture;
    {
      PreferenceStore store(Path());
      // This stops the test before the line is indexed, since an empty list has no element 0.
      ASSERT_EQ(capture.Lines().size(), 1u);
      const std::string& line = capture.Lines()[0];
      // Beginning and end are compared separately because the table gives only the start of each
      // reason; SQLite may add further detail between the two.
      const std::string head = "PreferenceStore: \"" + Path() + "\": " + c.reason;
      const std::string tail = "; moved it aside to \"" + Path() + ".corrupt-1\" and started an empty store";
      EXPECT_EQ(line.substr(0, head.size()), head) << line;
      EXPECT_TRUE(line.size() >= tail.size() && line.substr(line.size() - tail.size()) == tail) << line;

      EXPECT_TRUE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("LevelNumber"));
      EXPECT_TRUE(store.SetInt("LevelNumber", 1));
    }
    // The bytes are compared after the new store has closed, so this also shows that writing to
    // the replacement did not touch the file set aside.
    EXPECT_TRUE(SameBytes(ReadBytes(Path() + ".corrupt-1"), bad)) << "the moved-aside file must keep every byte";
    PreferenceStore reopened(Path());
    EXPECT_EQ(reopened.GetInt("LevelNumber"), 1);
    // The capture has been running since before the first opening, so a count of one means that
    // the second opening added nothing.
    EXPECT_EQ(capture.Lines().size(), 1u) << "the replacement must open cleanly";
  }
}

// Numbers are handed out upwards and a taken one is skipped: the first file gets 1, the second 2,
// and the third gets 4 because a side file already occupies 3.
TEST_F(PreferenceStoreFile, LaterBadFilesNeverOverwriteEarlierOnes) {
  const std::string first = RandomBytes(3000, 1);
  const std::string second = RandomBytes(3000, 2);
  const std::string third = RandomBytes(3000, 3);
  LogCapture capture;
  WriteBytes(Path(), first);
  { PreferenceStore store(Path()); }
  WriteBytes(Path(), second);
  { PreferenceStore store(Path()); }
  // A side file already holding the next number blocks that number too.
  WriteBytes(Path() + ".corrupt-3-wal", "someone else's");
  WriteBytes(Path(), third);
  { PreferenceStore store(Path()); }

  EXPECT_TRUE(SameBytes(ReadBytes(Path() + ".corrupt-1"), first));
  EXPECT_TRUE(SameBytes(ReadBytes(Path() + ".corrupt-2"), second));
  // If number 3 had been used for the database alone, the unrelated log beside it would have
  // become its write-ahead log.
  EXPECT_FALSE(fs::exists(Path() + ".corrupt-3"));
  EXPECT_EQ(ReadBytes(Path() + ".corrupt-3-wal"), "someone else's");
  EXPECT_TRUE(SameBytes(ReadBytes(Path() + ".corrupt-4"), third));
  ASSERT_EQ(capture.Lines().size(), 3u);
  // The closing quote in the search text ties the match to the full number, so that .corrupt-40
  // would not pass.
  EXPECT_NE(capture.Lines()[2].find(".corrupt-4\""), std::string::npos) << capture.Lines()[2];
}

TEST_F(PreferenceStoreFile, BadStoreTakesItsSideFilesAlong) {
  // Left beside the new store, a log would be replayed into it and a journal deleted.
  for (const char* side : {"-wal", "-journal"}) {
    SCOPED_TRACE(side);
    for (const std::string& leftover : FilesStartingWith("prefs.sqlite3")) fs::remove(Path(leftover));
    const std::string sideBytes = RandomBytes(5000, 11);
    WriteBytes(Path(), RandomBytes(4096, 10));
    // The side file holds random bytes, so it can be recognised wherever it ends up.
    WriteBytes(Path() + side, sideBytes);
    LogCapture capture;
    PreferenceStore store(Path());
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(SameBytes(ReadBytes(Path() + ".corrupt-1" + side), sideBytes));
    // The new store may have a log of its own under this name, so the test compares contents and
    // does not ask for the name to be free.
    EXPECT_FALSE(SameBytes(ReadBytes(Path() + side), sideBytes));
    EXPECT_TRUE(store.SetInt("TotalMoney", 5));
    EXPECT_EQ(store.GetInt("TotalMoney"), 5);
  }
}

TEST_F(PreferenceStoreFile, OddFilesAtThePathAreMovedAside) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
    std::vector<std::string> movedAside;  // suffixes after <file>.corrupt-1
  };
  const Case cases[] = {
      {"an empty file with a log beside it",
       [](const std::string& path) {
         WriteBytes(path, "");
         WriteBytes(path + "-wal", RandomBytes(8192, 5));
       },
       "is empty but has a write-ahead log beside it", {"", "-wal"}},
      {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "is a named pipe", {""}},
      {"a folder", [](const std::string& path) { fs::create_directory(path); },
       "is a directory", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all also copes with the folder case, where plain remove would fail if the folder had
    // anything in it.
    for (const std::string& leftover : FilesStartingWith("prefs.sqlite3")) fs::remove_all(Path(leftover));
    c.make(Path());
    LogCapture capture;
    PreferenceStore store(Path());
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"PreferenceStore: \"" + Path() + "\": " + c.reason +
                                                        "; moved it aside to \"" + Path() +
                                                        ".corrupt-1\" and started an empty store"});
    // The empty suffix stands for the moved item itself. For the empty file with a log, both names
    // must appear under the same number, so that the pair stays together.
    for (const std::string& suffix : c.movedAside) {
      EXPECT_TRUE(fs::exists(Path() + ".corrupt-1" + suffix)) << suffix;
    }
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("LevelNumber", 2));
  }
}

// Each of these waits out the store's busy timeout once (one second).
TEST_F(PreferenceStoreFile, StoreLockedByAnotherProgramIsNeverMovedAside) {
  { PreferenceStore(Path()).SetInt("LevelNumber", 4); }
  // The raw connection plays the other program. BEGIN IMMEDIATE takes the write lock at once,
  // without changing anything, and holds it until the COMMIT below.
  RawDatabase other(Path());
  other.Exec("BEGIN IMMEDIATE");  // another copy of the game in mid-write
  LogCapture capture;
  {
    PreferenceStore store(Path());
    EXPECT_TRUE(store.IsPersistent()) << "reading needs no lock";
    EXPECT_EQ(store.GetInt("LevelNumber"), 4);
    // The write waits for the lock, gives up and returns false. The log check that follows
    // compares the whole list, so opening and reading under the lock must have logged nothing.
    EXPECT_FALSE(store.SetInt("LevelNumber", 9));
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{
                                   "PreferenceStore: \"" + Path() +
                                   "\": SetInt of key \"LevelNumber\" failed (database is locked); the "
                                   "stored values are unchanged"});
    // Once the lock is gone the same store object can write again: a busy failure affects one call
    // and does not turn the store into a memory-only one.
    other.Exec("COMMIT");
    EXPECT_TRUE(store.SetInt("LevelNumber", 10));
  }
  EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt").empty());
  EXPECT_EQ(PreferenceStore(Path()).GetInt("LevelNumber"), 10);
}

TEST_F(PreferenceStoreFile, NewStoreLockedWhileCreatedKeepsValuesInMemory) {
  // An empty file has no table yet, so opening it needs the write lock that the other connection
  // holds. That is the difference from the previous test, where the table existed and opening
  // could go ahead.
  WriteBytes(Path(), "");
  RawDatabase other(Path());
  other.Exec("BEGIN IMMEDIATE");
  LogCapture capture;
  {
    PreferenceStore store(Path());
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{
                                   "PreferenceStore: \"" + Path() +
                                   "\": cannot be opened now (database is locked); keeping "
                                   "preferences in memory, nothing is saved this run"});
    EXPECT_FALSE(store.IsPersistent());
    // In memory mode the value is kept although the call returns false: the result tells whether
    // the value was saved, not whether this run can read it.
    EXPECT_FALSE(store.SetInt("LevelNumber", 9)) << "a write that is not saved must not report success";
    EXPECT_EQ(store.GetInt("LevelNumber"), 9) << "this run still sees it";
    EXPECT_EQ(capture.Lines().size(), 1u) << "said once, when opening";
  }
  other.Exec("COMMIT");
  EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt").empty());
  // The schema table lists the tables of a database, so a count of 0 proves that the failed
  // opening left the file without even a partly built store.
  EXPECT_EQ(other.QueryText("SELECT count(*) FROM sqlite_schema"), "0") << "the store must not have built its table";
  // Memory mode lasts only as long as the store object; a new one on the same path becomes
  // persistent now that the lock is free.
  PreferenceStore later(Path());
  EXPECT_TRUE(later.IsPersistent());
  EXPECT_TRUE(later.SetInt("LevelNumber", 1));
}

TEST_F(PreferenceStoreFile, FolderThatCannotHoldTheFileKeepsValuesInMemory) {
  const std::string path = Path("no such folder/prefs.sqlite3");
  LogCapture capture;
  // Only the parent folder is missing. The store does not create it, as the last check of this
  // test confirms, and falls back to memory.
  PreferenceStore store(path);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], "PreferenceStore: \"" + path +
                                    "\": cannot be created (No such file or directory); keeping "
                                    "preferences in memory, nothing is saved this run");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.SetString("LastEarningDate", "2024.3.7"));
  EXPECT_EQ(store.GetString("LastEarningDate"), "2024.3.7");
  // A deletion reports false here for the same reason as a write: the change is not saved.
  EXPECT_FALSE(store.DeleteKey("LastEarningDate"));
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_FALSE(fs::exists(Path("no such folder")));
}

TEST_F(PreferenceStoreFile, HandEditedValuesReadAsTheDefaultAndAreReportedOnce) {
  { PreferenceStore store(Path()); }
  {
    RawDatabase raw(Path());
    // The table must exist already, which is why a store was opened and closed first. The raw
    // insert bypasses the store's own typed writes: 1099511627776 is 2^40, too large for an int,
    // and the other two values are a real number and a blob.
    raw.Exec("INSERT INTO prefs VALUES ('huge', 1099511627776), ('real', 1.5), ('blob', x'00ff')");
  }
  struct Case {
    const char* key;
    const char* problem;
  };
  const Case cases[] = {
      {"huge", "holds 1099511627776, outside the 32-bit integer range"},
      {"real", "holds a value that is neither an integer nor text"},
      {"blob", "holds a value that is neither an integer nor text"},
  };
  PreferenceStore store(Path());
  for (const Case& c : cases) {
    // A new capture for each key lets the test count lines per key while the store stays open.
    // Three reads follow, two as an integer and one as text, and together they may produce only
    // one line.
    LogCapture capture;
    EXPECT_TRUE(store.HasKey(c.key)) << c.key;
    EXPECT_EQ(store.GetInt(c.key, 9), 9) << c.key;
    EXPECT_EQ(store.GetInt(c.key, 9), 9) << c.key;
    EXPECT_EQ(store.GetString(c.key, "d"), "d") << c.key;
    const std::string expected =
        "PreferenceStore: \"" + Path() + "\": key \"" + c.key + "\" " + c.problem + "; using the default";
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{expected});
    EXPECT_TRUE(store.SetInt(c.key, 2));  // a proper write heals the key
    EXPECT_EQ(store.GetInt(c.key, 9), 2);
  }
}

TEST_F(PreferenceStoreFile, LogLinesStayOneLineWhateverTheKey) {
  { PreferenceStore store(Path()); }
  {
    RawDatabase raw(Path());
    // In SQL, char(10) is a newline, so the key contains both a line break and a quote, the two
    // characters that could break or blur a quoted name in a log line.
    raw.Exec("INSERT INTO prefs VALUES ('two' || char(10) || 'lines\"', 1.5)");
  }
  LogCapture capture;
  PreferenceStore store(Path());
  EXPECT_EQ(store.GetInt("two\nlines\"", 1), 1);
  ASSERT_EQ(capture.Lines().size(), 1u);
  // In the log the newline appears as the four characters \x0a and the inner quote gets a
  // backslash, so the unescaped quote after it still marks the end of the key.
  EXPECT_NE(capture.Lines()[0].find("key \"two\\x0alines\\\"\" holds"), std::string::npos) << capture.Lines()[0];
}

TEST(PreferenceStorePath, DefaultPathJoinsTheDataFolder) {
  const struct {
    const char* folder;
    const char* expected;
  } cases[] = {
      {"/home/ann/.local/share/swaystack/", "/home/ann/.local/share/swaystack/prefs.sqlite3"},
      {"/data/swaystack", "/data/swaystack/prefs.sqlite3"},
      {"", "prefs.sqlite3"},
  };
  // The rows show that a separator is added only when needed: a trailing slash is not doubled, and
  // an empty folder gives a bare file name, not one at the root.
  for (const auto& c : cases) EXPECT_EQ(PreferenceStore::DefaultPath(c.folder), c.expected) << c.folder;
}

// --- failing writes and kills ------------------------------------------------

std::string BigValue(int i) { return std::string(3000, static_cast<char>('a' + i % 26)); }

// Runs in a child: caps the size any file may grow to, writes until a write
// fails, checks nothing was lost, then tries one small overwrite (which may fit
// in room the failed write already took). Reports line by line: the number of
// big writes that succeeded, "intact" or "damaged", whether the overwrite
// succeeded, then every log line.
[[noreturn]] void WriteUntilTheFileCannotGrow(const std::string& path, int reportFd) {
  LogCapture capture;
  PreferenceStore store(path);
  // These two values are stored before the cap is set, so they must survive whatever happens
  // later. The exit codes tell the parent which step of the preparation failed.
  if (!store.SetInt("kept", 7) || !store.SetString("note", "hello")) ::_exit(4);
  ::signal(SIGXFSZ, SIG_IGN);  // a write past the cap then fails with EFBIG
  rlimit cap{};
  ::getrlimit(RLIMIT_FSIZE, &cap);
  // Only the soft limit is lowered, to 65536 bytes per file. The loop below could ask for 1000
  // values of 3000 characters, about 3 million in all, so it meets the cap long before its own
  // bound.
  cap.rlim_cur = 64 * 1024;
  if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(5);
  int written = 0;
  while (written < 1000 && store.SetString("big" + std::to_string(written), BigValue(written))) ++written;
  // The counter rises only after a successful write, so when the loop ends it equals the number of
  // the write that failed. That key must be absent, while the keys below it must be complete.
  bool intact = store.GetInt("kept") == 7 && store.GetString("note") == "hello" &&
                !store.HasKey("big" + std::to_string(written));
  for (int i = 0; i < written; ++i) intact = intact && store.GetString("big" + std::to_string(i)) == BigValue(i);
  // The overwrite comes after the check, which still expects the old value 7.
  const bool overwritten = store.SetInt("kept", 8);
  WriteLine(reportFd, std::to_string(written));
  WriteLine(reportFd, intact ? "intact" : "damaged");
  WriteLine(reportFd, overwritten ? "overwritten" : "not overwritten");
  for (const std::string& line : capture.Lines()) WriteLine(reportFd, line);
  ::_exit(0);
}

TEST_F(PreferenceStoreFile, WriteThatCannotGrowTheFileFailsAndLosesNothing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child never leaves this branch, because the function it calls ends the process; otherwise
  // two processes would go on running the rest of the test.
  if (child == 0) {
    ::close(fds[0]);
    WriteUntilTheFileCannotGrow(Path(), fds[1]);
  }
  ::close(fds[1]);
  // Reading ends when no write end of the pipe is open, so the parent had to close its own copy
  // first. It reads before it waits for the child: a child blocked on a full pipe would never
  // exit.
  const std::vector<std::string> report = ReadLinesUntilClosed(fds[0]);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // Three result lines and at least one log line, since some big write must have failed.
  ASSERT_GE(report.size(), 4u);

  const int written = std::stoi(report[0]);
  EXPECT_GT(written, 0) << "the cap should leave room for a few writes";
  EXPECT_LT(written, 1000) << "a write should have failed";
  EXPECT_EQ(report[1], "intact");
  const bool overwritten = report[2] == "overwritten";
  const std::vector<std::string> logged(report.begin() + 3, report.end());
  // The failed big write accounts for one line. A second line is due only if the small overwrite
  // failed too; either outcome is allowed, as long as result and log agree.
  ASSERT_EQ(logged.size(), overwritten ? 1u : 2u);
  const std::string head = "PreferenceStore: \"" + Path() + "\": SetString of key \"big" +
                           std::to_string(written) + "\" failed (";
  EXPECT_EQ(logged[0].substr(0, head.size()), head) << logged[0];
  EXPECT_NE(logged[0].find("); the stored values are unchanged"), std::string::npos) << logged[0];

  LogCapture capture;
  {
    // The raw connection is closed before the store opens the file, so the integrity check judges
    // what the child left behind.
    RawDatabase raw(Path());
    EXPECT_EQ(raw.IntegrityCheck(), "ok");
  }
  PreferenceStore store(Path());
  EXPECT_EQ(store.GetInt("kept"), overwritten ? 8 : 7) << "the file must agree with what the write returned";
  EXPECT_EQ(store.GetString("note"), "hello");
  for (int i = 0; i < written; ++i) EXPECT_EQ(store.GetString("big" + std::to_string(i)), BigValue(i)) << i;
  EXPECT_FALSE(store.HasKey("big" + std::to_string(written)));
  EXPECT_TRUE(capture.Lines().empty());
}

// Runs in a child until killed: raises the counter by one per write and, once
// each write has returned, reports the value as a 4-byte integer.
[[noreturn]] void RaiseCounterForever(const std::string& path, int reportFd) {
  PreferenceStore store(path);
  // The counter continues from the stored value, and a missing counter reads as 0, so a new file
  // starts with 1. This gives the parent an unbroken sequence to check across rounds.
  for (std::int32_t i = store.GetInt("counter") + 1; i < INT32_MAX; ++i) {
    if (!store.SetInt("counter", i)) ::_exit(2);
    // The report follows the finished write, never the other way round. A kill between the two
    // leaves the file one ahead of the reports, and the parent allows for exactly that gap.
    if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(3);
  }
  ::_exit(4);
}

// Collects the values a writer reports; pipe writes of 4 bytes arrive whole.
class CounterReports {
 public:
  // The descriptor is borrowed: this class only reads from it, and the caller closes it.
  explicit CounterReports(int fd) : m_fd(fd) {}
  // Blocks until `count` reports have come, or the writer is gone.
  void WaitFor(std::size_t count) {
    // A count of 0 returns at once, which lets a kill land before the writer has opened the store.
    // One read may deliver several values, so more than the requested number can be collected.
    while (m_values.size() < count && ReadSome()) {
    }
  }
  void ReadUntilClosed() {
    while (ReadSome()) {
    }
  }
  const std::vector<std::int32_t>& values() const { return m_values; }

 private:
  // Returns false once the pipe is closed or a read fails, which ends both loops above. An
  // interrupted read counts as progress, so the caller simply tries again.
  bool ReadSome() {
    std::int32_t buffer[256];
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    // A remainder would mean that a value was split between two reads, and the values after it
    // would then be decoded from the wrong bytes.
    EXPECT_EQ(got % static_cast<ssize_t>(sizeof(std::int32_t)), 0);
    m_values.insert(m_values.end(), buffer, buffer + got / static_cast<ssize_t>(sizeof(std::int32_t)));
    return true;
  }
  int m_fd;
  std::vector<std::int32_t> m_values;
};

TEST_F(PreferenceStoreFile, KilledWriterAlwaysLeavesTheLastCompletedWrite) {
  constexpr int kKills = 150;
  constexpr unsigned kSeed = 20240611;
  // The fixed seed repeats the same choice of report counts and pauses in each run, but the exact
  // moment of a kill still depends on scheduling.
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> reportsBeforeKill(0, 12);
  std::uniform_int_distribution<long> extraNanoseconds(0, 300000);
  std::int32_t stored = 0;  // the counter in the file when the round begins
  int killedMidWrite = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
    if (round % 10 == 0) {
      // Some rounds start with no file, so kills also land while it is created.
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Path() + suffix);
      // The expected counter must restart along with the file, or the sequence check below would
      // look for the old values.
      stored = 0;
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      RaiseCounterForever(Path(), fds[1]);
    }
    ::close(fds[1]);
    // The pause only scatters the kill moment; nothing here measures time.
    CounterReports reports(fds[0]);
    // Varying the number of reports spreads the kills from the opening of the store to a dozen
    // finished writes.
    reports.WaitFor(static_cast<std::size_t>(reportsBeforeKill(rng)));
    const timespec pause{0, extraNanoseconds(rng)};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is gone nothing more can enter the pipe, so the read that follows collects
    // the last reports and then meets the end. Without it, a value reported just before the kill
    // would be missed.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reports.ReadUntilClosed();
    ::close(fds[0]);
    // A normal exit would mean that the writer failed by itself, with code 2 for a refused write
    // or 3 for a broken report, and the round would prove nothing about kills.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;

    const std::vector<std::int32_t>& values = reports.values();
    // With 40 in the file at the start, the reports must read 41, 42, 43 and so on, without gaps
    // or repeats.
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], stored + 1 + static_cast<std::int32_t>(i));
    // Without any report the last value known to be finished is the one from the round before.
    const std::int32_t lastFinished = values.empty() ? stored : values.back();

    LogCapture capture;
    PreferenceStore store(Path());
    // Recovery after a kill is ordinary business for the store, so opening it must not log
    // anything.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    const std::int32_t value = store.GetInt("counter");
    {
      RawDatabase raw(Path());
      ASSERT_EQ(raw.IntegrityCheck(), "ok");
    }
    // If the last report was 43, the file may hold 43, or 44 when the kill came after the write
    // took effect but before its report. A 42 would be a lost write, and 45 cannot occur because
    // 45 starts only after 44 is reported.
    ASSERT_GE(value, lastFinished) << "a finished write was lost";
    ASSERT_LE(value, lastFinished + 1) << "a write that never started appeared";
    if (value == lastFinished + 1) ++killedMidWrite;
    // The next round starts from what the file really holds, including a write that was never
    // reported, because the next child reads that value and adds one.
    stored = value;
  }
  EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.corrupt").empty());
  RecordProperty("kills_between_commit_and_report", killedMidWrite);
}

// --- the facade ------------------------------------------------------------

TEST_F(PreferenceStoreFile, FacadeWithoutStoreActsAsAnEmptyMemoryStoreAndLogsOnce) {
  // Other tests may have left a store installed, so the facade is put into a known state first.
  Prefs::Install(nullptr);
  LogCapture capture;
  EXPECT_EQ(Prefs::Current(), nullptr);
  EXPECT_EQ(Prefs::GetInt("LevelNumber", 3), 3);
  // Unlike a store that could not use its file, the fallback reports success although nothing is
  // saved; the single log line is the only notice.
  EXPECT_TRUE(Prefs::SetInt("LevelNumber", 4));
  EXPECT_EQ(Prefs::GetInt("LevelNumber"), 4);
  EXPECT_TRUE(Prefs::SetString("LastEarningDate", "2024.1.2"));
  EXPECT_EQ(Prefs::GetString("LastEarningDate"), "2024.1.2");
  EXPECT_TRUE(Prefs::DeleteAll());
  EXPECT_FALSE(Prefs::HasKey("LevelNumber"));
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{
                                 "Prefs: no preference store installed; using an empty one in memory, "
                                 "nothing is saved"});
  EXPECT_TRUE(FilesStartingWith("").empty()) << "the fallback must not write files";
}

TEST_F(PreferenceStoreFile, FacadeForwardsEveryCallToTheInstalledStore) {
  PreferenceStore store(Path());
  Prefs::Install(&store);
  EXPECT_EQ(Prefs::Current(), &store);
  EXPECT_TRUE(Prefs::SetInt("TotalMoney", 250));
  EXPECT_TRUE(Prefs::SetString("LastEarningDate", "2024.3.7"));
  EXPECT_TRUE(Prefs::SetInt("AUDIO", 0));
  // Reading from the store itself shows that the facade passed the write on and did not keep it in
  // a fallback of its own.
  EXPECT_EQ(store.GetInt("TotalMoney"), 250);
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), 250);
  EXPECT_EQ(Prefs::GetString("LastEarningDate"), "2024.3.7");
  EXPECT_TRUE(Prefs::HasKey("AUDIO"));
  EXPECT_TRUE(Prefs::DeleteKey("AUDIO"));
  EXPECT_FALSE(store.HasKey("AUDIO"));
  EXPECT_TRUE(Prefs::DeleteAll());
  EXPECT_FALSE(store.HasKey("TotalMoney"));
}

TEST_F(PreferenceStoreFile, FacadeFallbackStartsEmptyAfterEveryInstall) {
  LogCapture capture;
  Prefs::Install(nullptr);
  // This value goes into the memory fallback and causes the first of the two log lines counted
  // below.
  Prefs::SetInt("LevelNumber", 5);
  {
    PreferenceStore store(Path());
    Prefs::Install(&store);
    EXPECT_FALSE(Prefs::HasKey("LevelNumber")) << "the fallback's values must not leak into the store";
    Prefs::SetInt("TotalCoin", 3);
  }  // destroying the installed store uninstalls it
  EXPECT_EQ(Prefs::Current(), nullptr);
  // The first call after the store is gone begins a second stretch without one. It finds neither
  // the earlier 5 nor the store's coin count, and it logs once more.
  EXPECT_FALSE(Prefs::HasKey("LevelNumber"));
  EXPECT_FALSE(Prefs::HasKey("TotalCoin"));
  EXPECT_EQ(capture.Lines().size(), 2u) << "one line for each stretch without a store";
  // The value written through the facade did reach the file, although the facade no longer sees
  // it.
  EXPECT_EQ(PreferenceStore(Path()).GetInt("TotalCoin"), 3);
}

}  // namespace
}  // namespace engine
