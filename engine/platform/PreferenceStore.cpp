#include "engine/platform/PreferenceStore.h"

#include <limits>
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

std::string QuoteKey(std::string_view key) { return store::Quote(key, kMaxKeyInLog); }

std::unique_ptr<store::SqliteDatabase> OpenFile(const std::string& path, store::Problem& problem) {
  problem = store::PrepareFile(path);
  if (problem) return nullptr;
  return store::SqliteDatabase::OpenFile(path, problem);
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : m_path(std::move(path)) {
  store::Problem problem;
  m_database = OpenFile(m_path, problem);
  if (problem.kind == store::Failure::kBadStore) {
    const store::MovedAside moved = store::MoveAside(m_path);
    if (moved.target.empty()) {
      problem = store::Unavailable(problem.reason + " and could not be moved aside (" + moved.error +
                                   "), so it is left as it is");
    } else {
      Report(problem.reason + "; moved it aside to " + store::Quote(moved.target) +
             " and started an empty store");
      m_database = OpenFile(m_path, problem);
    }
  }
  if (!m_database) {
    Report(problem.reason + "; keeping preferences in memory, nothing is saved this run");
    m_database = store::SqliteDatabase::OpenMemory();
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
bool PreferenceStore::Finish(bool done, std::string_view caller, std::optional<std::string_view> key) {
  if (done) return true;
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
