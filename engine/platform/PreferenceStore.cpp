#include "engine/platform/PreferenceStore.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/detail/SqliteDatabase.h"
#include "engine/platform/detail/StoreFile.h"

namespace engine {
namespace {

using store::StoredValue;

static_assert(PreferenceStore::kSchemaVersion == store::SqliteDatabase::kSchemaVersion);

constexpr std::size_t kMaxKeyInLog = 64;
// How long opening waits for another copy of the game to finish with the file.
constexpr auto kOpenPatience = std::chrono::milliseconds(1000);
// A lock SQLite does not wait on itself (changing the journal mode) is tried
// again after this pause.
constexpr auto kOpenRetryPause = std::chrono::milliseconds(5);
// Moving aside gives up after this many files that were replaced while judged.
constexpr int kMaxReplacedWhileJudged = 3;

std::string QuoteKey(std::string_view key) { return store::Quote(key, kMaxKeyInLog); }

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : PreferenceStore(std::move(path), Origin::kOwn) {}

PreferenceStore::PreferenceStore(std::string path, Origin origin) : m_path(std::move(path)) {
  Open(origin);
  if (!m_database) {
    m_database = store::SqliteDatabase::OpenMemory();
    m_unsaved = true;
  }
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenGivenPath(std::string path, std::string& refusal) {
  std::unique_ptr<PreferenceStore> opened(new PreferenceStore(std::move(path), Origin::kGiven));
  refusal = opened->m_refusal;
  if (!refusal.empty()) opened.reset();
  return opened;
}

// Opens the file, or leaves m_database null after saying why in one line.
void PreferenceStore::Open(Origin origin) {
  store::FileIdentity identity;
  store::Problem problem;
  for (int replaced = 0;; ++replaced) {
    m_database = OpenPatiently(identity, problem);
    if (problem.kind != store::Failure::kBadStore) break;
    if (origin == Origin::kGiven) {
      m_refusal = store::Quote(m_path) + ": " + problem.reason + "; refused, the file is left as it is";
      return;
    }
    const store::MovedAside moved = store::MoveAside(m_path, identity);
    if (moved.replaced && replaced < kMaxReplacedWhileJudged) continue;  // judge the new file
    if (moved.target.empty()) {
      problem = store::Unavailable(problem.reason + " and could not be moved aside (" + moved.error +
                                   "), so it is left as it is");
      break;
    }
    Report(problem.reason + "; moved it aside to " + store::Quote(moved.target) + " and started an empty store");
    m_database = OpenPatiently(identity, problem);
    break;
  }
  if (m_database) {
    store::NarrowToOwner(m_database->FileName());
    return;
  }
  const char* kept = problem.kind == store::Failure::kNewer ? ", so it is kept untouched" : "";
  Report(problem.reason + kept + "; keeping preferences in memory, nothing is saved this run");
}

// Tries again while another copy of the game holds the file's lock, up to
// kOpenPatience in all; SQLite itself waits on most locks within that time.
std::unique_ptr<store::SqliteDatabase> PreferenceStore::OpenPatiently(store::FileIdentity& identity,
                                                                      store::Problem& problem) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + kOpenPatience;
  for (;;) {
    problem = store::PrepareFile(m_path, kSchemaVersion, identity);
    if (problem) return nullptr;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    auto database = store::SqliteDatabase::OpenFile(m_path, static_cast<int>(std::max<std::int64_t>(left.count(), 1)),
                                                    problem);
    if (problem.kind != store::Failure::kBusy) return database;
    if (Clock::now() >= deadline) {
      problem.kind = store::Failure::kUnavailable;
      return nullptr;
    }
    std::this_thread::sleep_for(kOpenRetryPause);
  }
}

PreferenceStore::PreferenceStore(InMemoryTag) : m_database(store::SqliteDatabase::OpenMemory()) {}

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

bool PreferenceStore::IsPersistent() const { return m_database->persistent(); }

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
  return Finish(m_database->Write(key, value), "SetInt", key);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Finish(m_database->Write(key, value), "SetString", key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  return Finish(m_database->Erase(key), "DeleteKey", key);
}

bool PreferenceStore::DeleteAll() { return Finish(m_database->EraseAll(), "DeleteAll", std::nullopt); }

// A failed statement in autocommit mode rolls its own transaction back, so the
// file holds exactly what it held before the call.
// A store running in memory in place of its file keeps the change for this run
// and reports it unsaved; its one log line was written when it opened.
bool PreferenceStore::Finish(bool done, std::string_view caller, std::optional<std::string_view> key) {
  if (done) return !m_unsaved;
  const std::string subject = key ? std::string(caller) + " of key " + QuoteKey(*key)
                                  : std::string(caller);
  Report(subject + " failed (" + m_database->LastError() + "); the stored values are unchanged");
  return false;
}

StoredValue PreferenceStore::Read(std::string_view key, std::string_view caller) const {
  StoredValue value;
  if (!m_database->Read(key, value)) {
    if (!m_readFailing) {
      Report(std::string(caller) + " of key " + QuoteKey(key) + " failed (" + m_database->LastError() +
             "); using the default");
    }
    m_readFailing = true;
    return {};
  }
  m_readFailing = false;
  return value;
}

void PreferenceStore::ReportOddValue(std::string_view key, std::string_view problem) const {
  if (!m_reportedKeys.emplace(key).second) return;
  Report("key " + QuoteKey(key) + " " + std::string(problem) + "; using the default");
}

void PreferenceStore::Report(std::string_view text) const {
  Log("PreferenceStore: " + (m_path.empty() ? std::string("(in memory)") : store::Quote(m_path)) + ": " +
      std::string(text));
}

}  // namespace engine
