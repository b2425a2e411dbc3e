#pragma once
// The device identifier lives in a file of its own ("device-id" in the user
// data folder), apart from the preference store, so wiping or replacing the
// store keeps it. It is a random version-4 UUID in lower-case text, made on
// the first launch.
#include <string>
#include <string_view>

namespace engine {

class DeviceIdFile {
 public:
  static constexpr std::string_view kFileName = "device-id";

  // The id stored in `folder` (a path ending in '/'), made and stored when
  // there is none. A file that is unreadable or holds something else is
  // replaced by a new id, with one log line; if the new id cannot be stored
  // it still serves, for this run only, with one log line. Only a regular
  // file is read, and only its first few bytes: a pipe or a device in its
  // place is "something else", never a wait or an endless read. The file is
  // written owner-only (0600) from the start and synced before it replaces
  // the old one.
  static std::string LoadOrCreate(const std::string& folder);

  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hex.
  static bool IsWellFormed(std::string_view id);
  // A fresh random id from the system's entropy source.
  static std::string Generate();
};

}  // namespace engine
