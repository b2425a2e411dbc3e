/*
 * Test code here looks at one database file from outside the store: free functions read, write and
 * compare its raw bytes, while RawDatabase opens its own SQLite connection to the same path. The
 * PreferenceStoreFile fixture makes the folder those paths live in and deletes it afterwards. A
 * store has to be closed before its bytes are read, which is the order HealthyStoreBytes keeps.
 * The pipe helpers pair up across processes, WriteLine in the child and ReadLinesUntilClosed in
 * the parent.
 */
#pragma once
// What the preference store's tests share: a fresh folder per test, the bytes
// and mode of a file, the file as SQLite itself sees it, and line reports from
// child processes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace engine {

namespace fs = std::filesystem;

inline std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened gives an empty string, just as an empty file does.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compares file contents without printing megabytes on a mismatch.
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Stops at the shorter length, so "ab" against "abc" reports byte 2, as does "abd" against
  // "abc".
  std::size_t first = 0;
  while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) ++first;
  return ::testing::AssertionFailure() << actual.size() << " bytes against " << expected.size()
                                       << " expected, first difference at byte " << first;
}

inline unsigned Permissions(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Drops the file type bits, so a regular file with st_mode 0100600 gives 0600. After a failed
  // stat the zeroed struct gives 0.
  return info.st_mode & 0777;
}

inline std::string RandomBytes(std::size_t count, unsigned seed) {
  // The standard fixes this generator's sequence, so a seed gives the same bytes on every run.
  std::mt19937 rng(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// The file as SQLite itself sees it, with the store out of the way.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path) {
    // EXPECT rather than ASSERT, because ASSERT returns from the function and a constructor cannot
    // do that.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
  }
  ~RawDatabase() { sqlite3_close(m_db); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    // SQLite allocates the message, so SQLite must free it; null is accepted.
    sqlite3_free(error);
  }
  // The first row of the first column as text, or "(error ...)" / "(no row)".
  std::string QueryText(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result = "(no row)";
    int code = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
    // One code carries both results, so a failed prepare skips the step and ends in the error
    // branch below.
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      result = text ? reinterpret_cast<const char*>(text) : "(null)";
    } else if (code != SQLITE_DONE) {
      result = std::string("(error ") + sqlite3_errmsg(m_db) + ")";
    }
    // Comes last because finalizing invalidates the column text, which has been copied into result
    // by now. A statement that never prepared is null, which is harmless here.
    sqlite3_finalize(statement);
    return result;
  }
  // Gives "ok" for a sound file, otherwise the first problem found.
  std::string IntegrityCheck() { return QueryText("PRAGMA integrity_check"); }

 private:
  sqlite3* m_db = nullptr;
};

class PreferenceStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-test-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so it needs a writable buffer and pattern
    // holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    Prefs::Install(nullptr);
    fs::remove_all(m_dir);
  }
  std::string Path(const std::string& name = "prefs.sqlite3") const { return m_dir + "/" + name; }
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The bytes of a healthy store holding `keys` long strings, closed cleanly.
  std::string HealthyStoreBytes(int keys) const {
    const std::string source = Path("source.sqlite3");
    {
      // The inner scope destroys the store before the file is read below.
      PreferenceStore store(source);
      store.SetInt("LevelNumber", 12);
      // Values cycle through the alphabet: key0 is 300 a's, key25 is all z's and key26 is a's
      // again.
      for (int i = 0; i < keys; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }
    std::string bytes = ReadBytes(source);
    fs::remove(source);
    return bytes;
  }

  std::string m_dir;
};

// Reads whole lines a child process writes to a pipe, until it closes.
inline std::vector<std::string> ReadLinesUntilClosed(int fd) {
  std::string text;
  char buffer[4096];
  // Zero arrives only when every write end is closed, so a parent that keeps its own copy open
  // would wait here forever.
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  // A short write counts as failure too. _exit ends the child without running exit handlers or
  // flushing stdio buffers inherited from the parent.
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(3);
}

}  // namespace engine
