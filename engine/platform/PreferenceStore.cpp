#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Entry v turns a file of format v into format v + 1; format 0 is an empty file.
// A later format appends its step here and raises kSchemaVersion.
constexpr const char* kMigrations[] = {kCreateTable};
static_assert(std::size(kMigrations) == PreferenceStore::kSchemaVersion);

// Long enough for a second copy of the game to finish its write, short enough
// not to freeze this one for long.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kMaxAsideNumber = 1000;
constexpr std::size_t kMaxKeyInLog = 64;

enum class OpenFailure {
  kNone,
  kBadStore,     // the file cannot serve as a store: move it aside
  kUnavailable,  // the file may be fine, the machine is not: leave it alone
};

struct Problem {
  OpenFailure kind = OpenFailure::kNone;
  std::string reason;
  explicit operator bool() const { return kind != OpenFailure::kNone; }
};

Problem BadStore(std::string reason) { return {OpenFailure::kBadStore, std::move(reason)}; }
Problem Unavailable(std::string reason) { return {OpenFailure::kUnavailable, std::move(reason)}; }

std::string ErrnoText(int error) { return std::system_category().message(error); }

// SQLite's verdicts may run over several lines; a log entry is one.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return text;
}

// Damage sends the file aside; anything else (busy, full, I/O, memory) is the
// state of the machine and must not cost the player their progress.
Problem FromSqlite(sqlite3* db, int code) {
  const std::string message = OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return BadStore("is not an SQLite database");
    case SQLITE_CORRUPT:
      return BadStore("is damaged (" + message + ")");
    default:
      return Unavailable("cannot be opened now (" + message + ")");
  }
}

// Quotes outside text for a log line: control bytes escaped so the line stays
// one line, and cut after `maxBytes`.
std::string Quote(std::string_view text, std::size_t maxBytes = std::string_view::npos) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < maxBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) out += "...";
  out += '"';
  return out;
}

std::string QuoteKey(std::string_view key) { return Quote(key, kMaxKeyInLog); }

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Makes a rename or a new file survive a power cut: the directory entry is
// only durable once the directory itself is synced. Best effort: some file
// systems refuse to sync a directory, and nothing better can be done there.
void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames without ever replacing an existing file; falls back to a check and a
// plain rename on file systems that lack RENAME_NOREPLACE.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

struct MovedAside {
  std::string target;  // empty when the move failed
  std::string error;
};

// SQLite's side files of a database. Left beside a new, empty store, SQLite
// would replay a stale -wal into it or silently delete a stale -journal.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool AnySideFileExists(const std::string& path) {
  for (const char* side : kSideFiles) {
    if (Exists(path + side)) return true;
  }
  return false;
}

// Moves a bad store and its side files to <path>.corrupt-<n>, n the first number
// free for every one of those names.
MovedAside MoveAside(const std::string& path) {
  for (int n = 1; n <= kMaxAsideNumber; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (AnySideFileExists(target)) continue;
    if (!RenameNoReplace(path, target)) {
      if (errno == EEXIST) continue;
      return {"", ErrnoText(errno)};
    }
    for (const char* side : kSideFiles) {
      if (Exists(path + side) && !RenameNoReplace(path + side, target + side)) {
        return {"", "its " + std::string(side) + " file stayed behind: " + ErrnoText(errno)};
      }
    }
    SyncDirectoryOf(path);
    return {target, ""};
  }
  return {"", "every name up to .corrupt-" + std::to_string(kMaxAsideNumber) + " is taken"};
}

// Told apart before SQLite opens anything: SQLite would play back or delete
// a -journal beside a file it cannot read, and such side files go aside with
// it untouched. An empty file is a new store.
bool HasSqliteHeader(int fd, off_t size) {
  constexpr char kMagic[] = "SQLite format 3";  // sixteen bytes with its terminator
  if (size == 0) return true;
  char start[sizeof kMagic] = {};
  return ::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) &&
         std::memcmp(start, kMagic, sizeof kMagic) == 0;
}

// Our files get their first page before any log exists, so an empty file with
// a log beside it has lost its content; SQLite would delete that log unseen.
Problem LogBesideEmptyFile(const std::string& path, off_t size) {
  struct stat log {};
  if (size == 0 && ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0) {
    return BadStore("is empty but has a write-ahead log beside it");
  }
  return {};
}

// Creates the file with owner-only permissions before SQLite sees it (SQLite
// would use 0644 less the umask, and hands the database's permissions on to
// its side files), and narrows an existing file to the same. O_NONBLOCK keeps
// a path that names a pipe from hanging the game here.
Problem PrepareFile(const std::string& path) {
  const bool existed = Exists(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int error = errno;
    if (!existed) return Unavailable("cannot be created (" + ErrnoText(error) + ")");
    const bool unusable = error == EACCES || error == EPERM || error == EISDIR || error == ENXIO;
    return unusable ? BadStore("cannot be opened (" + ErrnoText(error) + ")")
                    : Unavailable("cannot be opened now (" + ErrnoText(error) + ")");
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  const bool regular = known && S_ISREG(info.st_mode);
  if (regular && (info.st_mode & 0077) != 0) ::fchmod(fd, 0600);
  const bool sqliteHeader = regular && HasSqliteHeader(fd, info.st_size);
  ::close(fd);
  if (!existed) SyncDirectoryOf(path);
  if (known && !regular) return BadStore("is not a regular file");
  if (!sqliteHeader) return BadStore("is not an SQLite database");
  return LogBesideEmptyFile(path, info.st_size);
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

class PreferenceDatabase {
 public:
  static std::unique_ptr<PreferenceDatabase> OpenFile(const std::string& path, Problem& problem);
  static std::unique_ptr<PreferenceDatabase> OpenMemory();
  ~PreferenceDatabase();

  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  bool persistent = false;

 private:
  Problem Connect(const char* name, int flags);
  Problem CheckIntegrity();
  Problem CheckFormat(std::int64_t& version);
  Problem CheckTable();
  // The file is ours: a clean close may checkpoint and remove the -wal again.
  void AcceptFile() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }
  Problem UseWriteAheadLog();
  Problem Migrate();
  Problem MigrateInTransaction();
  Problem PrepareStatements();
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  int QueryInt(const char* sql, std::int64_t& out);
  int QueryText(const char* sql, std::string& out);
};

PreferenceDatabase::~PreferenceDatabase() {
  for (sqlite3_stmt* statement : {select, upsert, erase, eraseAll}) sqlite3_finalize(statement);
  sqlite3_close_v2(db);
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::OpenFile(const std::string& path,
                                                                 Problem& problem) {
  problem = PrepareFile(path);
  if (problem) return nullptr;
  auto database = std::make_unique<PreferenceDatabase>();
  // Everything up to CheckFormat only reads: a file that turns out not to be
  // ours is moved aside exactly as it was found.
  std::int64_t version = 0;
  problem = database->Connect(path.c_str(), SQLITE_OPEN_READWRITE);
  if (!problem) problem = database->CheckIntegrity();
  if (!problem) problem = database->CheckFormat(version);
  if (!problem) database->AcceptFile();
  if (!problem) problem = database->UseWriteAheadLog();
  if (!problem && version < PreferenceStore::kSchemaVersion) problem = database->Migrate();
  if (!problem) problem = database->PrepareStatements();
  if (problem) return nullptr;
  database->persistent = true;
  return database;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::OpenMemory() {
  auto database = std::make_unique<PreferenceDatabase>();
  Problem problem = database->Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
  if (!problem) problem = database->Migrate();
  if (!problem) problem = database->PrepareStatements();
  ENGINE_ASSERT(!problem, "an in-memory SQLite database failed to open");
  return database;
}

Problem PreferenceDatabase::Connect(const char* name, int flags) {
  const int code = sqlite3_open_v2(name, &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  if (code != SQLITE_OK) return FromSqlite(db, code);
  // The file is outside input: no SQL of its own (triggers, views, functions in
  // its schema) runs on our writes, and damaged cells are caught, not trusted.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // Closing the last connection would checkpoint a stale -wal into the file,
  // or delete it, before a bad store is moved aside; AcceptFile lifts this.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Exec("PRAGMA cell_size_check = ON");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return {};
}

// The first read of the file, so a file that is not SQLite fails here.
Problem PreferenceDatabase::CheckIntegrity() {
  std::string verdict;
  const int code = QueryText("PRAGMA integrity_check(1)", verdict);
  if (code != SQLITE_OK) return FromSqlite(db, code);
  if (verdict == "ok") return {};
  // A verdict starts with a banner naming the schema, which says nothing here.
  constexpr std::string_view kBanner = "*** in database main ***";
  if (verdict.rfind(kBanner, 0) == 0) verdict.erase(0, kBanner.size() + 1);
  return BadStore("failed its integrity check (" + OneLine(verdict) + ")");
}

Problem PreferenceDatabase::CheckFormat(std::int64_t& version) {
  std::int64_t tables = 0;
  int code = QueryInt("PRAGMA user_version", version);
  if (code == SQLITE_OK) code = QueryInt("SELECT count(*) FROM sqlite_schema", tables);
  if (code != SQLITE_OK) return FromSqlite(db, code);
  const std::int64_t current = PreferenceStore::kSchemaVersion;
  if (version > current) {
    return BadStore("has format version " + std::to_string(version) + ", newer than this game's " +
                    std::to_string(current));
  }
  if (version < 0) return BadStore("has an invalid format version " + std::to_string(version));
  if (version == 0 && tables > 0) return BadStore("holds other tables, not preferences");
  // Older formats are checked by their migration steps instead.
  return version == current ? CheckTable() : Problem{};
}

Problem PreferenceDatabase::CheckTable() {
  std::string table;
  const int code =
      QueryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", table);
  if (code != SQLITE_OK) return FromSqlite(db, code);
  if (table != kCreateTable) return BadStore("has an unexpected preferences table");
  return {};
}

Problem PreferenceDatabase::UseWriteAheadLog() {
  std::string mode;
  const int code = QueryText("PRAGMA journal_mode = WAL", mode);
  if (code != SQLITE_OK) return FromSqlite(db, code);
  // A file system without shared memory keeps the rollback journal, which
  // synchronous=FULL makes just as durable, only slower.
  if (mode != "wal") {
    Log("PreferenceStore: " + Quote(sqlite3_db_filename(db, "main")) +
        ": write-ahead log unavailable, using the " + mode + " journal");
  }
  const int syncCode = Exec("PRAGMA synchronous = FULL");
  return syncCode == SQLITE_OK ? Problem{} : FromSqlite(db, syncCode);
}

// BEGIN IMMEDIATE, and the format read again inside: a second copy of the game
// opening the same new file at the same moment cannot migrate it twice.
Problem PreferenceDatabase::Migrate() {
  const int code = Exec("BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return FromSqlite(db, code);
  Problem problem = MigrateInTransaction();
  const int endCode = Exec(problem ? "ROLLBACK" : "COMMIT");
  if (!problem && endCode != SQLITE_OK) problem = FromSqlite(db, endCode);
  return problem;
}

Problem PreferenceDatabase::MigrateInTransaction() {
  std::int64_t version = 0;
  Problem problem = CheckFormat(version);
  if (problem) return problem;
  const std::int64_t current = PreferenceStore::kSchemaVersion;
  for (std::int64_t step = version; step < current; ++step) {
    const int code = Exec(kMigrations[step]);
    if (code != SQLITE_OK) return FromSqlite(db, code);
  }
  if (version < current) {
    const int code = Exec(("PRAGMA user_version = " + std::to_string(current)).c_str());
    if (code != SQLITE_OK) return FromSqlite(db, code);
  }
  return CheckTable();
}

Problem PreferenceDatabase::PrepareStatements() {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&select, "SELECT value FROM prefs WHERE key = ?1"},
      {&upsert,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&erase, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll, "DELETE FROM prefs"},
  };
  for (const auto& entry : statements) {
    const int code = sqlite3_prepare_v3(db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                        entry.statement, nullptr);
    if (code != SQLITE_OK) return FromSqlite(db, code);
  }
  return {};
}

// Reads the first column of the first row; no row leaves `out` as it was.
int PreferenceDatabase::QueryInt(const char* sql, std::int64_t& out) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

int PreferenceDatabase::QueryText(const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
  }
  sqlite3_finalize(statement);
  return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// What one key holds, as the file has it.
struct PreferenceStore::StoredValue {
  enum class Kind { kMissing, kInteger, kText, kOther };
  Kind kind = Kind::kMissing;
  std::int64_t integer = 0;
  std::string text;
};

PreferenceStore::PreferenceStore(std::string path) : m_path(std::move(path)) {
  Problem problem;
  m_database = PreferenceDatabase::OpenFile(m_path, problem);
  if (problem.kind == OpenFailure::kBadStore) {
    const MovedAside moved = MoveAside(m_path);
    if (moved.target.empty()) {
      problem = Unavailable(problem.reason + " and could not be moved aside (" + moved.error +
                            "), so it is left as it is");
    } else {
      Report(problem.reason + "; moved it aside to " + Quote(moved.target) +
             " and started an empty store");
      m_database = PreferenceDatabase::OpenFile(m_path, problem);
    }
  }
  if (!m_database) {
    Report(problem.reason + "; keeping preferences in memory, nothing is saved this run");
    m_database = PreferenceDatabase::OpenMemory();
  }
}

PreferenceStore::PreferenceStore(InMemoryTag) : m_database(PreferenceDatabase::OpenMemory()) {}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(InMemoryTag{}));
}

PreferenceStore::~PreferenceStore() {
  // The facade must never reach a store that is gone.
  if (Prefs::Current() == this) Prefs::Install(nullptr);
}

std::string PreferenceStore::DefaultPath(std::string_view dataFolder) {
  std::string path(dataFolder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(kFileName);
}

bool PreferenceStore::IsPersistent() const { return m_database->persistent; }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const StoredValue value = Read(key, "GetInt");
  switch (value.kind) {
    case StoredValue::Kind::kInteger:
      if (value.integer < std::numeric_limits<int>::min() ||
          value.integer > std::numeric_limits<int>::max()) {
        ReportOddValue(key, "holds " + std::to_string(value.integer) +
                                ", outside the 32-bit integer range");
        return defaultValue;
      }
      return static_cast<int>(value.integer);
    case StoredValue::Kind::kOther:
      ReportOddValue(key, "holds a value that is neither an integer nor text");
      return defaultValue;
    case StoredValue::Kind::kText:
    case StoredValue::Kind::kMissing:
      return defaultValue;
  }
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StoredValue value = Read(key, "GetString");
  if (value.kind == StoredValue::Kind::kText) return std::move(value.text);
  if (value.kind == StoredValue::Kind::kOther) {
    ReportOddValue(key, "holds a value that is neither an integer nor text");
  }
  return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return Read(key, "HasKey").kind != StoredValue::Kind::kMissing;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  const StatementUse use(m_database->upsert);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_bind_int(use.get(), 2, value);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  return Finish(code, "SetInt", key);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  const StatementUse use(m_database->upsert);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = BindText(use.get(), 2, value);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  return Finish(code, "SetString", key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  const StatementUse use(m_database->erase);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  return Finish(code, "DeleteKey", key);
}

bool PreferenceStore::DeleteAll() {
  const StatementUse use(m_database->eraseAll);
  return Finish(sqlite3_step(use.get()), "DeleteAll", std::nullopt);
}

// A failed statement in autocommit mode rolls its own transaction back, so the
// file holds exactly what it held before the call.
bool PreferenceStore::Finish(int code, std::string_view caller,
                             std::optional<std::string_view> key) {
  if (code == SQLITE_DONE) return true;
  const std::string subject = key ? std::string(caller) + " of key " + QuoteKey(*key)
                                  : std::string(caller);
  Report(subject + " failed (" + OneLine(sqlite3_errmsg(m_database->db)) +
         "); the stored values are unchanged");
  return false;
}

PreferenceStore::StoredValue PreferenceStore::Read(std::string_view key,
                                                   std::string_view caller) const {
  const StatementUse use(m_database->select);
  int code = BindText(use.get(), 1, key);
  if (code == SQLITE_OK) code = sqlite3_step(use.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    if (!m_readFailing) {
      Report(std::string(caller) + " of key " + QuoteKey(key) + " failed (" +
             OneLine(sqlite3_errmsg(m_database->db)) + "); using the default");
    }
    m_readFailing = true;
    return {};
  }
  m_readFailing = false;
  if (code == SQLITE_DONE) return {};
  StoredValue value;
  switch (sqlite3_column_type(use.get(), 0)) {
    case SQLITE_INTEGER:
      value.kind = StoredValue::Kind::kInteger;
      value.integer = sqlite3_column_int64(use.get(), 0);
      break;
    case SQLITE_TEXT:
      value.kind = StoredValue::Kind::kText;
      value.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 0)));
      break;
    default:
      value.kind = StoredValue::Kind::kOther;
      break;
  }
  return value;
}

void PreferenceStore::ReportOddValue(std::string_view key, std::string_view problem) const {
  if (!m_reportedKeys.emplace(key).second) return;
  Report("key " + QuoteKey(key) + " " + std::string(problem) + "; using the default");
}

void PreferenceStore::Report(std::string_view text) const {
  Log("PreferenceStore: " + (m_path.empty() ? std::string("(in memory)") : Quote(m_path)) + ": " +
      std::string(text));
}

}  // namespace engine
