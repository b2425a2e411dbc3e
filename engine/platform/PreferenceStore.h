#pragma once
// The preference store: integers and strings by string key, kept in one SQLite
// file that survives a crash, a SIGKILL or a power cut at any moment.
//
// Durability. Every write is one SQLite transaction that has reached the disk
// when the call returns. The file runs in write-ahead-log mode with
// synchronous=FULL: a commit appends the changed page to the -wal file and
// fsyncs that file once. A cut before that fsync returns leaves the old value
// or the new one, a cut after it the new one, and SQLite replays or discards
// the log on the next open. The rollback journal (synchronous=FULL) is just as
// safe but syncs the journal, the database and the journal's removal on every
// write: about five times slower here (BM_PrefsSetIntRollbackJournal against
// BM_PrefsSetInt). The log's price is two side files, <file>-wal and
// <file>-shm, which SQLite gives the database's own permissions.
//
// One value per key, as other engines' player preferences behave: SetInt and
// SetString replace whatever the key held, of either kind. GetInt of a key
// holding text returns the default, and so does GetString of a key holding an
// integer. HasKey and DeleteKey see keys of either kind. Integers are 32-bit.
//
// Bad files. The file is created with owner-only permissions (0600), and an
// existing one is narrowed to them. A file that cannot be read as a store (not
// SQLite, damaged, failing SQLite's integrity check, another schema, a newer
// format) is renamed to <file>.corrupt-<n>, with n the first number not yet
// used (its side files go with it), reported in one log line, and replaced by
// an empty store. Nothing is deleted. A file that is merely unavailable (no
// space to open its log, a folder that cannot be written, a new file another
// process holds locked) is left as it is and the store keeps its values in
// memory for this run, with one log line. While another process holds the
// write lock of a good store, reads go on and a write waits up to a second,
// then fails like any other.
//
// Bad values. Keys and values are bound as statement parameters, never spliced
// into SQL, so any bytes are a valid key. A value no version of the game writes
// (an integer beyond 32 bits, a real or a blob, from a hand-edited file) reads
// as the default, logged once per key.
//
// Format. PRAGMA user_version holds the format version (kSchemaVersion); an
// older file is migrated forward in one transaction when it is opened.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

// The SQLite side (connection and prepared statements), kept out of this header.
namespace store {
class SqliteDatabase;
struct StoredValue;
}  // namespace store

class PreferenceStore {
 public:
  // The file format this build reads and writes.
  static constexpr int kSchemaVersion = 1;
  // File name of the store inside the user's data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  // Opens the store at `path`, creating it when missing. Never fails: bad or
  // unavailable files are handled as described above.
  explicit PreferenceStore(std::string path);
  // A store that keeps its values in memory only (tests, the facade's fallback).
  static std::unique_ptr<PreferenceStore> InMemory();
  // The default store path inside `dataFolder` (the host passes SDL's
  // preference path); an empty folder means the working directory.
  static std::string DefaultPath(std::string_view dataFolder);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Each returns true once the change is on disk. On failure (disk full, I/O
  // error) it logs one line and returns false, and the file keeps every value
  // it held before the call.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  // Deleting a key that is not there succeeds.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // The file path given at construction; empty for InMemory().
  const std::string& path() const { return m_path; }
  // False when values live in memory only (InMemory(), or a file that was unavailable).
  bool IsPersistent() const;

 private:
  struct InMemoryTag {};
  explicit PreferenceStore(InMemoryTag);

  store::StoredValue Read(std::string_view key, std::string_view caller) const;
  bool Finish(bool done, std::string_view caller, std::optional<std::string_view> key);
  void ReportOddValue(std::string_view key, std::string_view problem) const;
  void Report(std::string_view text) const;

  std::string m_path;
  std::unique_ptr<store::SqliteDatabase> m_database;
  // Keys whose stored value has been reported as unreadable (one line each).
  mutable std::unordered_set<std::string> m_reportedKeys;
  // A failing read is reported once, until a read succeeds again.
  mutable bool m_readFailing = false;
};

}  // namespace engine
