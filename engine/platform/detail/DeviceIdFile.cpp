#include "engine/platform/detail/DeviceIdFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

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

// An id is 36 characters; anything much longer is not one. Only a regular
// file that small is read, so whatever sits in the file's place (a pipe, a
// link to /dev/zero, a huge file) costs one look, never a wait or the memory
// it could eat.
constexpr std::size_t kMostBytes = 64;

ReadResult ReadId(const fs::path& path, std::string& id) {
  const RegularFileText read = ReadRegularFile(path.string(), kMostBytes);
  if (!read.ok()) {
    const bool missing = read.problem == RegularFileText::Problem::CannotOpen && read.error == ENOENT;
    return missing ? ReadResult::Missing : ReadResult::Bad;
  }
  id = read.text;
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
  return DeviceIdFile::IsWellFormed(id) ? ReadResult::Good : ReadResult::Bad;
}

// Owner-only from its first byte, written whole (engine/core/AtomicFile.h),
// so a crash never leaves half an id and nobody else ever reads one. The
// name is the game's own in its own folder, judged unreadable already:
// anything but a folder in its place (a pipe, a device node, a link) is
// taken away first, which never touches what a link points to, so the new
// id can replace it.
bool StoreId(const fs::path& path, const std::string& id, std::string& reason) {
  struct stat there {};
  if (::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode) && !S_ISDIR(there.st_mode)) {
    ::unlink(path.c_str());
  }
  // The temporary's name of earlier versions: a leftover there is theirs.
  ::unlink(fs::path(path).concat(".tmp").c_str());
  return WriteFileAtomically(path.string(), id + "\n", reason, {.newFile = 0600, .keepOld = false});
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
