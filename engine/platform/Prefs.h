#pragma once
// The game's static door to the preference store, named as the game calls it
// (Prefs::GetInt("LevelNumber") and so on). The host owns the store and
// installs it; every call reads or writes that store at once, nothing cached.
//
// With no store installed the facade behaves as an empty store in memory and
// logs that once, so a test or tool that never installs one still runs. That
// fallback is discarded by every Install, so each uninstalled stretch starts
// empty again. Destroying the installed store uninstalls it.
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

class Prefs {
 public:
  Prefs() = delete;

  // `store` stays owned by the caller; nullptr uninstalls.
  static void Install(PreferenceStore* store);
  // The installed store, or nullptr when the in-memory fallback is in use.
  static PreferenceStore* Current();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  // Writes return what the store returns: true once the change is on disk.
  static bool SetInt(std::string_view key, int value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();

 private:
  static PreferenceStore& Target();
};

}  // namespace engine
