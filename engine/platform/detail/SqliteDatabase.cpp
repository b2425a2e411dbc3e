#include "engine/platform/detail/SqliteDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <iterator>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine::store {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Entry v turns a file of format v into format v + 1; format 0 is an empty file.
// A later format appends its step here and raises kSchemaVersion.
constexpr const char* kMigrations[] = {kCreateTable};
static_assert(std::size(kMigrations) == SqliteDatabase::kSchemaVersion);

// Long enough for a second copy of the game to finish its write, short enough
// not to freeze this one for long.
constexpr int kBusyTimeoutMs = 1000;

bool LogHasContent(const std::string& databaseFile) {
  struct stat log {};
  return ::stat((databaseFile + "-wal").c_str(), &log) == 0 && log.st_size > 0;
}

// Resets and unbinds a statement when the use ends, so bound views never
// outlive their strings and the next use starts clean.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
  ~StatementUse() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return m_statement; }

 private:
  sqlite3_stmt* m_statement;
};

// An empty view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

SqliteDatabase::~SqliteDatabase() {
  for (sqlite3_stmt* statement : {m_select, m_upsert, m_erase, m_eraseAll}) sqlite3_finalize(statement);
  sqlite3_close_v2(m_db);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenFile(const std::string& path, int patienceMs,
                                                         Problem& problem) {
  auto database = std::make_unique<SqliteDatabase>();
  // Everything up to the probe's verdict only reads: a file that turns out not
  // to be ours is left, or moved aside, exactly as it was found.
  std::int64_t version = 0;
  problem = database->Connect(path.c_str(), SQLITE_OPEN_READWRITE);
  if (!problem) sqlite3_busy_timeout(database->m_db, patienceMs);
  // With no log of its own beside the file there is nothing to fold in, and
  // closing removes the side files this look created.
  if (!problem && !LogHasContent(database->FileName())) database->AllowCheckpointOnClose();
  if (!problem) problem = database->Probe(version);
  if (!problem) database->AllowCheckpointOnClose();
  if (!problem) problem = database->UseWriteAheadLog();
  if (!problem && version < kSchemaVersion) problem = database->Migrate();
  if (!problem) problem = database->PrepareStatements();
  if (problem) return nullptr;
  sqlite3_busy_timeout(database->m_db, kBusyTimeoutMs);
  database->m_persistent = true;
  return database;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenMemory() {
  auto database = std::make_unique<SqliteDatabase>();
  Problem problem = database->Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
  if (!problem) problem = database->Migrate();
  if (!problem) problem = database->PrepareStatements();
  ENGINE_ASSERT(!problem, "an in-memory SQLite database failed to open");
  return database;
}

// Damage sends the file aside; a lock is waited out; anything else (full,
// I/O, memory, permissions) is the state of the machine and must not cost the
// player their progress.
Problem SqliteDatabase::FromSqlite(int code) const {
  const std::string message = OneLine(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return BadStore("is not an SQLite database");
    case SQLITE_CORRUPT:
      return BadStore("is damaged (" + message + ")");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
      return Busy("cannot be opened now (" + message + ")");
    default:
      // SQLite's word for a schema format newer than it reads.
      if (message == "unsupported file format") return Newer("needs a newer SQLite (" + message + ")");
      return Unavailable("cannot be opened now (" + message + ")");
  }
}

Problem SqliteDatabase::Connect(const char* name, int flags) {
  const int code = sqlite3_open_v2(name, &m_db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  if (code != SQLITE_OK) return FromSqlite(code);
  // The file is outside input: no SQL of its own (triggers, views, functions in
  // its schema) runs on our writes, and damaged cells are caught, not trusted.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // Closing the last connection would checkpoint a stale -wal into the file,
  // or delete it, before a bad store is moved aside; AllowCheckpointOnClose
  // lifts this.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Exec("PRAGMA cell_size_check = ON");
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  return {};
}

// The integrity and format checks see one snapshot of the file: another copy
// of the game creating the store commits either before or after all of it.
Problem SqliteDatabase::Probe(std::int64_t& version) {
  const int code = Exec("BEGIN");
  if (code != SQLITE_OK) return FromSqlite(code);
  Problem problem = CheckIntegrity();
  if (!problem) problem = CheckFormat(version);
  const int endCode = Exec(problem ? "ROLLBACK" : "COMMIT");
  if (!problem && endCode != SQLITE_OK) problem = FromSqlite(endCode);
  return problem;
}

// The first read of the file, so a file that is not SQLite fails here.
Problem SqliteDatabase::CheckIntegrity() {
  std::string verdict;
  const int code = QueryText("PRAGMA integrity_check(1)", verdict);
  if (code != SQLITE_OK) return FromSqlite(code);
  if (verdict == "ok") return {};
  // A verdict starts with a banner naming the schema, which says nothing here.
  constexpr std::string_view kBanner = "*** in database main ***";
  if (verdict.rfind(kBanner, 0) == 0) verdict.erase(0, kBanner.size() + 1);
  return BadStore("failed its integrity check (" + OneLine(verdict) + ")");
}

Problem SqliteDatabase::CheckFormat(std::int64_t& version) {
  std::int64_t tables = 0;
  int code = QueryInt("PRAGMA user_version", version);
  if (code == SQLITE_OK) code = QueryInt("SELECT count(*) FROM sqlite_schema", tables);
  if (code != SQLITE_OK) return FromSqlite(code);
  const std::int64_t current = kSchemaVersion;
  if (version > current) {
    return Newer("has format version " + std::to_string(version) + ", newer than this game's " +
                 std::to_string(current));
  }
  if (version < 0) return BadStore("has an invalid format version " + std::to_string(version));
  if (version == 0 && tables > 0) return BadStore("holds other tables, not preferences");
  // Older formats are checked by their migration steps instead.
  return version == current ? CheckTable() : Problem{};
}

Problem SqliteDatabase::CheckTable() {
  std::string table;
  const int code =
      QueryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", table);
  if (code != SQLITE_OK) return FromSqlite(code);
  if (table != kCreateTable) return BadStore("has an unexpected preferences table");
  return {};
}

// A clean close may checkpoint and remove the -wal and -shm again.
void SqliteDatabase::AllowCheckpointOnClose() {
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

Problem SqliteDatabase::UseWriteAheadLog() {
  std::string mode;
  const int code = QueryText("PRAGMA journal_mode = WAL", mode);
  if (code != SQLITE_OK) return FromSqlite(code);
  // A file system without shared memory keeps the rollback journal, which
  // synchronous=FULL makes just as durable, only slower.
  if (mode != "wal") {
    Log("PreferenceStore: " + Quote(sqlite3_db_filename(m_db, "main")) +
        ": write-ahead log unavailable, using the " + mode + " journal");
  }
  const int syncCode = Exec("PRAGMA synchronous = FULL");
  return syncCode == SQLITE_OK ? Problem{} : FromSqlite(syncCode);
}

// BEGIN IMMEDIATE, and the format read again inside: a second copy of the game
// opening the same new file at the same moment cannot migrate it twice, and
// finds the other's store complete.
Problem SqliteDatabase::Migrate() {
  const int code = Exec("BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return FromSqlite(code);
  Problem problem = MigrateInTransaction();
  const int endCode = Exec(problem ? "ROLLBACK" : "COMMIT");
  if (!problem && endCode != SQLITE_OK) problem = FromSqlite(endCode);
  return problem;
}

Problem SqliteDatabase::MigrateInTransaction() {
  std::int64_t version = 0;
  Problem problem = CheckFormat(version);
  if (problem) return problem;
  const std::int64_t current = kSchemaVersion;
  for (std::int64_t step = version; step < current; ++step) {
    const int code = Exec(kMigrations[step]);
    if (code != SQLITE_OK) return FromSqlite(code);
  }
  if (version < current) {
    const int code = Exec(("PRAGMA user_version = " + std::to_string(current)).c_str());
    if (code != SQLITE_OK) return FromSqlite(code);
  }
  return CheckTable();
}

Problem SqliteDatabase::PrepareStatements() {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&m_select, "SELECT value FROM prefs WHERE key = ?1"},
      {&m_upsert,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&m_erase, "DELETE FROM prefs WHERE key = ?1"},
      {&m_eraseAll, "DELETE FROM prefs"},
  };
  for (const auto& entry : statements) {
    const int code = sqlite3_prepare_v3(m_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                        entry.statement, nullptr);
    if (code != SQLITE_OK) return FromSqlite(code);
  }
  return {};
}

std::string SqliteDatabase::FileName() const {
  const char* name = sqlite3_db_filename(m_db, "main");
  return name ? name : "";
}

int SqliteDatabase::Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

// Reads the first column of the first row; no row leaves `out` as it was.
int SqliteDatabase::QueryInt(const char* sql, std::int64_t& out) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

int SqliteDatabase::QueryText(const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_finalize(statement);
  return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

bool SqliteDatabase::Read(std::string_view key, StoredValue& out) {
  const StatementUse use(m_select);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  out = {};
  if (code == SQLITE_DONE) return true;
  if (code != SQLITE_ROW) return Failed();
  switch (sqlite3_column_type(use.get(), 0)) {
    case SQLITE_INTEGER:
      out.kind = StoredValue::Kind::kInteger;
      out.integer = sqlite3_column_int64(use.get(), 0);
      break;
    case SQLITE_TEXT:
      out.kind = StoredValue::Kind::kText;
      out.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 0)));
      break;
    default:
      out.kind = StoredValue::Kind::kOther;
      break;
  }
  return true;
}

bool SqliteDatabase::Write(std::string_view key, int value) {
  const StatementUse use(m_upsert);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_bind_int(use.get(), 2, value);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  return code == SQLITE_DONE || Failed();
}

bool SqliteDatabase::Write(std::string_view key, std::string_view value) {
  const StatementUse use(m_upsert);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = BindText(use.get(), 2, value);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  return code == SQLITE_DONE || Failed();
}

bool SqliteDatabase::Erase(std::string_view key) {
  const StatementUse use(m_erase);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  return code == SQLITE_DONE || Failed();
}

bool SqliteDatabase::EraseAll() {
  const StatementUse use(m_eraseAll);
  return sqlite3_step(use.get()) == SQLITE_DONE || Failed();
}

// Called while the failed statement is still unreset, so the message is its own.
bool SqliteDatabase::Failed() {
  m_lastError = OneLine(sqlite3_errmsg(m_db));
  return false;
}

}  // namespace engine::store
