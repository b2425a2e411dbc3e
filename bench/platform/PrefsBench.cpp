// Durable writes and reads of the preference store on a temporary file (put
// TMPDIR on the disk to be measured; tmpfs makes every sync free).
//  - BM_PrefsSetInt against BM_FileWriteSync: what a store write costs over
//    the least any durable write costs (one write and one fsync).
//  - BM_PrefsSetInt against BM_PrefsSetIntRollbackJournal: why the store
//    runs in write-ahead-log mode.
//  - BM_PrefsGetInt against BM_HashMapGetInt: the price of reading the file
//    on every access instead of caching. Most of it is the two fcntl calls
//    that take and drop the file's shared lock around each read; exclusive
//    locking would remove them but shut every other process out of the file.
//  - BM_PrefKeyGetInt against BM_PrefsGetInt: what a declared key and the
//    Prefs facade add to a read (a string and a pointer, no more).
//  - BM_PrefsOpen against BM_SqliteOpenBare: what judging the file costs at
//    launch (its kind and header, the integrity and format checks in one
//    transaction, owner-only permissions) over opening it and reading a row.
// All run on wall time: a write mostly waits for the disk, off the CPU.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/PrefKey.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary directory, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchFolder() {
    if (!m_path.empty()) fs::remove_all(m_path);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool ok() const { return !m_path.empty(); }
  std::string File(const char* name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The keys a game's store holds, so lookups search a realistic table.
void FillTypicalKeys(engine::PreferenceStore& store) {
  for (int i = 0; i < 40; ++i) store.SetInt("Upgrade" + std::to_string(i) + "UpgradeLevel", i);
  store.SetInt("LevelNumber", 17);
  store.SetInt("TotalMoney", 12345);
  store.SetString("LastEarningDate", "2024.3.7");
}

void BM_PrefsSetInt(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  engine::PreferenceStore store(folder.File("prefs.sqlite3"));
  FillTypicalKeys(store);
  int value = 0;
  for (auto _ : state) {
    if (!store.SetInt("TotalMoney", ++value)) return state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime();

void BM_PrefsSetIntRollbackJournal(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  sqlite3* db = nullptr;
  sqlite3_open(folder.File("journal.sqlite3").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, value) VALUES ('TotalMoney', ?1) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  int value = 0;
  for (auto _ : state) {
    sqlite3_bind_int(upsert, 1, ++value);
    const int code = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (code != SQLITE_DONE) {
      state.SkipWithError("write failed");
      break;
    }
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntRollbackJournal)->UseRealTime();

void BM_FileWriteSync(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  const int fd = ::open(folder.File("plain").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return state.SkipWithError("cannot create a file");
  int value = 0;
  for (auto _ : state) {
    ++value;
    if (::pwrite(fd, &value, sizeof value, 0) != sizeof value || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileWriteSync)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  engine::PreferenceStore store(folder.File("prefs.sqlite3"));
  FillTypicalKeys(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("LevelNumber"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->UseRealTime();

void BM_HashMapGetInt(benchmark::State& state) {
  std::unordered_map<std::string, int> values;
  for (int i = 0; i < 40; ++i) values["Upgrade" + std::to_string(i) + "UpgradeLevel"] = i;
  values["LevelNumber"] = 17;
  values["TotalMoney"] = 12345;
  const std::string_view key = "LevelNumber";
  for (auto _ : state) {
    const auto found = values.find(std::string(key));  // the store's callers pass views too
    benchmark::DoNotOptimize(found == values.end() ? 0 : found->second);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HashMapGetInt)->UseRealTime();

void BM_PrefKeyGetInt(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  engine::PreferenceStore store(folder.File("prefs.sqlite3"));
  FillTypicalKeys(store);
  engine::Prefs::Install(&store);
  const engine::PrefKey<int> level{"LevelNumber", 0, "levels completed"};
  for (auto _ : state) benchmark::DoNotOptimize(level.Get());
  engine::Prefs::Install(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefKeyGetInt)->UseRealTime();

void BM_PrefsOpen(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  const std::string path = folder.File("prefs.sqlite3");
  {
    engine::PreferenceStore first(path);
    FillTypicalKeys(first);
  }
  for (auto _ : state) {
    const engine::PreferenceStore store(path);
    if (!store.IsPersistent()) return state.SkipWithError("the store did not open");
    benchmark::DoNotOptimize(store.GetInt("LevelNumber"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsOpen)->UseRealTime();

void BM_SqliteOpenBare(benchmark::State& state) {
  ScratchFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  const std::string path = folder.File("prefs.sqlite3");
  {
    engine::PreferenceStore first(path);
    FillTypicalKeys(first);
  }
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'LevelNumber'", -1, &select, nullptr);
    const bool found = sqlite3_step(select) == SQLITE_ROW;
    benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (!found) {
      state.SkipWithError("no row");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteOpenBare)->UseRealTime();

}  // namespace
