/*
 * Settles the folder, clock and opener once at construction, using the real ones where the
 * settings leave a gap, and reads the device id on first use. Links are checked before they reach
 * the opener. Current() returns the installed device or a lazily built fallback.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Refuse.h"
#include "engine/platform/detail/DeviceIdFile.h"
#include "engine/platform/SdlUrlOpener.h"

namespace engine {
namespace {

Device* g_installed = nullptr;

// The folder must not be empty, since back() needs a character.
std::string WithTrailingSlash(std::string folder) {
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string ResolveFolder(const std::string& requested) {
  if (!requested.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(requested, ec);
    // A failure is only logged; the requested path is still used.
    if (ec) Log("Device: cannot create the user data folder '" + requested + "' (" + ec.message() + ")");
    return WithTrailingSlash(requested);
  }
  char* pref = SDL_GetPrefPath("Swaystack", "Swaystack");
  if (!pref) {
    Log("Device: no user data folder (" + std::string(SDL_GetError()) + "); using the working folder");
    return "./";
  }
  std::string folder = pref;
  // SDL allocated the string, so SDL frees it, after the copy.
  SDL_free(pref);
  return WithTrailingSlash(folder);
}

}  // namespace

// m_urlOpener reads m_ownedOpener, so that member must stay declared first.
Device::Device(const DeviceSettings& settings)
    : m_userDataFolder(ResolveFolder(settings.userDataFolder)),
      m_clock(settings.clock ? settings.clock : &Clock::System()),
      m_ownedOpener(settings.urlOpener ? nullptr : std::make_unique<SdlUrlOpener>()),
      m_urlOpener(settings.urlOpener ? settings.urlOpener : m_ownedOpener.get()) {}

Device::~Device() = default;

const std::string& Device::DeviceId() {
  if (m_deviceId.empty()) m_deviceId = DeviceIdFile::LoadOrCreate(m_userDataFolder);
  return m_deviceId;
}

bool Device::OpenUrl(std::string_view url) {
  // An empty refusal means the address is acceptable.
  const std::string refusal = UrlOpener::Refusal(url);
  if (!refusal.empty()) {
    // RefusedText keeps the line one line, whatever the address contains.
    Refuse("Device.OpenUrl", "", RefusedText(UrlOpener::ForLog(url)), "a web or mail address", refusal);
    return false;
  }
  return m_urlOpener->Open(std::string(url));
}

void Device::Install(Device* device) { g_installed = device; }

Device& Device::Current() {
  if (g_installed) return *g_installed;
  // Declared before the fallback that points to it, so it is destroyed after it.
  static RecordingUrlOpener quietOpener;
  static Device fallback(DeviceSettings{.userDataFolder = {}, .clock = nullptr, .urlOpener = &quietOpener});
  return fallback;
}

}  // namespace engine
