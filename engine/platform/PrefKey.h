#pragma once
// One stored preference, declared once: its key, its type (int or
// std::string), its default and a line saying what it holds. Every access
// goes through the Prefs facade at that moment: Get reads the store, Set
// writes it before returning, and nothing is cached, so a key read here and
// through Prefs directly always agrees.
//
//   inline const engine::PrefKey<int> kLevelNumber{"LevelNumber", 0, "levels completed"};
//   kLevelNumber.Set(kLevelNumber.Get() + 1);
#include <string>
#include <type_traits>
#include <utility>

#include "engine/platform/Prefs.h"

namespace engine {

template <typename T>
class PrefKey {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, std::string>,
                "a preference holds an int or a std::string");

 public:
  PrefKey(std::string name, T defaultValue, std::string comment)
      : m_name(std::move(name)), m_default(std::move(defaultValue)), m_comment(std::move(comment)) {}

  const std::string& name() const { return m_name; }
  const T& defaultValue() const { return m_default; }
  const std::string& comment() const { return m_comment; }

  // The stored value, or the default when the key is missing or holds the
  // other kind.
  T Get() const {
    if constexpr (std::is_same_v<T, int>) {
      return Prefs::GetInt(m_name, m_default);
    } else {
      return Prefs::GetString(m_name, m_default);
    }
  }
  // True once the value is on disk (see PreferenceStore::SetInt).
  bool Set(const T& value) const {
    if constexpr (std::is_same_v<T, int>) {
      return Prefs::SetInt(m_name, value);
    } else {
      return Prefs::SetString(m_name, value);
    }
  }
  bool Has() const { return Prefs::HasKey(m_name); }
  // Back to the default; deleting a missing key succeeds.
  bool Delete() const { return Prefs::DeleteKey(m_name); }

  // A switch stored as an int is on only when it reads as exactly 1: 0, 2 or
  // -1 are off, and a missing key (or one holding text) reads as the default.
  bool IsOn() const
    requires std::is_same_v<T, int>
  {
    return Get() == 1;
  }
  bool SetOn(bool on) const
    requires std::is_same_v<T, int>
  {
    return Set(on ? 1 : 0);
  }

 private:
  std::string m_name;
  T m_default;
  std::string m_comment;
};

}  // namespace engine
