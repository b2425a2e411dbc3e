#pragma once
// The preference store's SQLite side: one connection, its checks of an
// existing file, the format's migrations, and the four prepared statements.
// sqlite3.h stays out of this header.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/detail/StoreProblem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

// What one key holds, as the file has it.
struct StoredValue {
  enum class Kind { kMissing, kInteger, kText, kOther };
  Kind kind = Kind::kMissing;
  std::int64_t integer = 0;
  std::string text;
};

class SqliteDatabase {
 public:
  // The file format this build reads and writes.
  static constexpr int kSchemaVersion = 1;

  // Checks and opens the store at `path` (already judged by PrepareFile),
  // creating its table in a new file; null with `problem` set when it cannot
  // serve. Another copy's lock is waited on for at most `patienceMs`.
  static std::unique_ptr<SqliteDatabase> OpenFile(const std::string& path, int patienceMs, Problem& problem);
  static std::unique_ptr<SqliteDatabase> OpenMemory();
  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  bool persistent() const { return m_persistent; }
  // The file's full path as SQLite resolved it (links followed); its side
  // files lie beside it.
  std::string FileName() const;

  // Each returns false when SQLite failed; LastError() then says why. A failed
  // write in autocommit mode rolls its own transaction back.
  bool Read(std::string_view key, StoredValue& out);
  bool Write(std::string_view key, int value);
  bool Write(std::string_view key, std::string_view value);
  bool Erase(std::string_view key);
  bool EraseAll();
  // SQLite's message for the last failure, on one line.
  const std::string& LastError() const { return m_lastError; }

 private:
  Problem Connect(const char* name, int flags);
  Problem Probe(std::int64_t& version);
  Problem CheckIntegrity();
  Problem CheckFormat(std::int64_t& version);
  Problem CheckTable();
  void AllowCheckpointOnClose();
  Problem UseWriteAheadLog();
  Problem Migrate();
  Problem MigrateInTransaction();
  Problem PrepareStatements();
  Problem FromSqlite(int code) const;
  bool Failed();
  int Exec(const char* sql);
  int QueryInt(const char* sql, std::int64_t& out);
  int QueryText(const char* sql, std::string& out);

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_select = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_erase = nullptr;
  sqlite3_stmt* m_eraseAll = nullptr;
  bool m_persistent = false;
  std::string m_lastError;
};

}  // namespace engine::store
