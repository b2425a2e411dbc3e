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
// Files that are not a good store. The path is judged before anything is
// changed: its kind, SQLite's header, then (SQLite reading only, in one
// transaction) the integrity check and the format. Only then is the file
// narrowed to owner-only permissions (0600); a new file is created so.
//  - Not a store, or a damaged one (a folder, a pipe, a device, not SQLite,
//    failing SQLite's integrity check, another program's tables): the game's
//    own store is renamed to <file>.corrupt-<n>, n the first number not yet
//    used (its side files go with it), reported in one log line, and replaced
//    by an empty store. Nothing is deleted. A path the user named is refused
//    instead (OpenGivenPath) and left exactly as it was.
//  - Newer (a format version above kSchemaVersion, or an SQLite file or schema
//    format this SQLite does not know): written by a newer game, so it is kept
//    untouched and never overwritten.
//  - Unavailable (read-only, another user's, no space, a folder that cannot be
//    written, a lock held past the wait): left as it is.
// A newer or unavailable file leaves the run in memory, said in one log line:
// reads see this run's writes, and every write returns false, for nothing is
// saved. Another copy of the game that holds the lock while the store is
// opened is waited for up to a second; a second copy creating the same new
// store at the same moment finds it complete. While another process holds the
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
struct FileIdentity;
struct Problem;
struct StoredValue;
}  // namespace store

class PreferenceStore {
 public:
  // The file format this build reads and writes.
  static constexpr int kSchemaVersion = 1;
  // File name of the store inside the user's data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  // Opens the game's own store at `path`, creating it when missing. Never
  // fails: bad, newer or unavailable files are handled as described above.
  explicit PreferenceStore(std::string path);
  // Opens a store at a path the user named (a command-line option). What is
  // not a store there (an empty path, a folder, a pipe, a device, a file that
  // is not a good SQLite preference store) is refused: null, with `refusal`
  // set to one line naming the path and the problem, and nothing changed.
  // Otherwise the store behaves as the constructor's.
  static std::unique_ptr<PreferenceStore> OpenGivenPath(std::string path, std::string& refusal);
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

  // Each returns true once the change is on disk (for InMemory(), once it is
  // made). On failure (disk full, I/O error, a lock held too long) it logs one
  // line and returns false, and the file keeps every value it held before the
  // call. A store whose file could not be used returns false every time: the
  // change lasts for this run only.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  // Deleting a key that is not there succeeds.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // The file path given at construction; empty for InMemory().
  const std::string& path() const { return m_path; }
  // False when values live in memory only (InMemory(), or a file that was
  // newer or unavailable).
  bool IsPersistent() const;

 private:
  struct InMemoryTag {};
  explicit PreferenceStore(InMemoryTag);
  enum class Origin { kOwn, kGiven };
  PreferenceStore(std::string path, Origin origin);

  void Open(Origin origin);
  std::unique_ptr<store::SqliteDatabase> OpenPatiently(store::FileIdentity& identity, store::Problem& problem);

  store::StoredValue Read(std::string_view key, std::string_view caller) const;
  bool Finish(bool done, std::string_view caller, std::optional<std::string_view> key);
  void ReportOddValue(std::string_view key, std::string_view problem) const;
  void Report(std::string_view text) const;

  std::string m_path;
  std::unique_ptr<store::SqliteDatabase> m_database;
  // A file store running in memory: its writes report failure.
  bool m_unsaved = false;
  // Why a path the user named was not used; empty otherwise.
  std::string m_refusal;
  // Keys whose stored value has been reported as unreadable (one line each).
  mutable std::unordered_set<std::string> m_reportedKeys;
  // A failing read is reported once, until a read succeeds again.
  mutable bool m_readFailing = false;
};

}  // namespace engine
