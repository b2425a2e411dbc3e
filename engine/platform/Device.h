#pragma once
// What the game asks of the machine it runs on: today's date, who it is
// (application and device identifiers), where its files go, and opening
// links. Every part that touches the outside world sits behind an interface
// (Clock, UrlOpener) or a folder the caller can choose, so tests fix them.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

// Defaults in one place: an empty or null field means the real thing.
struct DeviceSettings {
  // Empty: SDL's preference path for Swaystack (created if missing).
  std::string userDataFolder;
  // nullptr: the system clock. Not owned.
  const Clock* clock = nullptr;
  // nullptr: the platform's opener (SDL). Not owned.
  UrlOpener* urlOpener = nullptr;
};

class Device {
 public:
  static constexpr std::string_view kApplicationId = "com.swaystack.game";

  explicit Device(const DeviceSettings& settings = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Today's date on the local calendar.
  CalendarDate LocalDate() const { return m_clock->LocalDate(); }
  // The package name, as app stores know the game.
  static std::string ApplicationId() { return std::string(kApplicationId); }
  // The same on every launch on this machine, and untouched by wiping the
  // preference store (see DeviceIdFile). Read or made on first use.
  const std::string& DeviceId();
  // Where the game keeps its files; always ends with '/'.
  const std::string& UserDataFolder() const { return m_userDataFolder; }
  // Opens an http, https or mailto link through the opener. Anything else is
  // refused with one log line and never reaches the platform. True when the
  // opener accepted it.
  bool OpenUrl(std::string_view url);

  // Not owned: the host keeps the device alive while it is installed.
  // nullptr puts the built-in one back: the real clock and folder, but an
  // opener that only records, so headless runs never launch a browser.
  static void Install(Device* device);
  static Device& Current();

 private:
  std::string m_userDataFolder;
  const Clock* m_clock;
  std::unique_ptr<UrlOpener> m_ownedOpener;
  UrlOpener* m_urlOpener;
  std::string m_deviceId;
};

}  // namespace engine
