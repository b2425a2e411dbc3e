/*
 * Sends each read and write through Target, which picks the installed store or else an in-memory
 * one built on first use.
 */
#include "engine/platform/Prefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {
namespace {
// Not owned; PreferenceStore's destructor clears it through Install(nullptr) if it still points to
// that store.
PreferenceStore* g_installed = nullptr;
std::unique_ptr<PreferenceStore> g_fallback;
}  // namespace

void Prefs::Install(PreferenceStore* store) {
  g_installed = store;
  // Frees the fallback even when store is null, so a reference from Target must not be kept across
  // Install.
  g_fallback.reset();
}

PreferenceStore* Prefs::Current() { return g_installed; }

PreferenceStore& Prefs::Target() {
  if (g_installed) return *g_installed;
  // Logging only on creation gives one message per fallback, and later calls reuse it, so values
  // written earlier can be read back.
  if (!g_fallback) {
    Log("Prefs: no preference store installed; using an empty one in memory, nothing is saved");
    g_fallback = PreferenceStore::InMemory();
  }
  return *g_fallback;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Target().GetInt(key, defaultValue); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Target().GetString(key, defaultValue);
}

bool Prefs::HasKey(std::string_view key) { return Target().HasKey(key); }

bool Prefs::SetInt(std::string_view key, int value) { return Target().SetInt(key, value); }

bool Prefs::SetString(std::string_view key, std::string_view value) {
  return Target().SetString(key, value);
}

bool Prefs::DeleteKey(std::string_view key) { return Target().DeleteKey(key); }

bool Prefs::DeleteAll() { return Target().DeleteAll(); }

}  // namespace engine
