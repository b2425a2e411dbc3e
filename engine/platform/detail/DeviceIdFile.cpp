#include "engine/platform/detail/DeviceIdFile.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::array<std::uint32_t, 4> RandomWords() {
  try {
    std::random_device source;
    return {source(), source(), source(), source()};
  } catch (const std::exception& e) {
    // No entropy source: the time is unique enough for one device.
    Log(std::string("Device: no random source (") + e.what() + "); the device id is seeded from the time");
    std::mt19937 fallback(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    const auto next = [&fallback] { return static_cast<std::uint32_t>(fallback()); };
    return {next(), next(), next(), next()};
  }
}

enum class ReadResult { Missing, Bad, Good };

ReadResult ReadId(const fs::path& path, std::string& id) {
  std::error_code ec;
  if (!fs::exists(path, ec) && !ec) return ReadResult::Missing;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  id = text.str();
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
  return (in && DeviceIdFile::IsWellFormed(id)) ? ReadResult::Good : ReadResult::Bad;
}

// Written beside the file and renamed over it, so a crash never leaves half an id.
bool StoreId(const fs::path& path, const std::string& id, std::string& reason) {
  const fs::path temporary = fs::path(path).concat(".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    out.flush();
    if (!out) {
      reason = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
  fs::rename(temporary, path, ec);
  if (ec) {
    reason = ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string DeviceIdFile::LoadOrCreate(const std::string& folder) {
  const fs::path path = fs::path(folder) / std::string(kFileName);
  std::string id;
  const ReadResult read = ReadId(path, id);
  if (read == ReadResult::Good) return id;
  if (read == ReadResult::Bad) {
    Log("Device: the device id file '" + path.string() + "' is unreadable; a new id replaces it");
  }
  id = Generate();
  std::string reason;
  if (!StoreId(path, id, reason)) {
    Log("Device: cannot store the device id in '" + path.string() + "' (" + reason + "); it lasts only this run");
  }
  return id;
}

bool DeviceIdFile::IsWellFormed(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !IsLowerHex(id[i])) return false;
  }
  return id[14] == '4' && (id[19] == '8' || id[19] == '9' || id[19] == 'a' || id[19] == 'b');
}

std::string DeviceIdFile::Generate() {
  const std::array<std::uint32_t, 4> w = RandomWords();
  // Version 4 (random) in the 13th digit, variant 10xx in the 17th.
  const std::uint32_t timeHigh = (w[1] & 0x0FFFu) | 0x4000u;
  const std::uint32_t clockSeq = ((w[1] >> 16) & 0x3FFFu) | 0x8000u;
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", static_cast<unsigned>(w[0]),
                static_cast<unsigned>(w[2] & 0xFFFFu), static_cast<unsigned>(timeHigh),
                static_cast<unsigned>(clockSeq), static_cast<unsigned>(w[2] >> 16), static_cast<unsigned>(w[3]));
  return text;
}

}  // namespace engine
