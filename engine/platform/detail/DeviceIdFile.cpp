#include "engine/platform/detail/DeviceIdFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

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

// An id is 36 characters; anything much longer is not one. Reading stops there,
// so whatever sits in the file's place (a pipe, a link to /dev/zero, a huge
// file) costs one short read, never a wait or the memory it could eat.
constexpr std::size_t kMostBytes = 64;

ReadResult ReadId(const fs::path& path, std::string& id) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Bad;
  struct stat info {};
  char bytes[kMostBytes + 1];
  std::size_t size = 0;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  while (ok && size < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + size, sizeof bytes - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!ok || size > kMostBytes) return ReadResult::Bad;
  id.assign(bytes, size);
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
  return DeviceIdFile::IsWellFormed(id) ? ReadResult::Good : ReadResult::Bad;
}

// Written beside the file, owner-only from its first byte, synced and renamed
// over it, so a crash never leaves half an id and nobody else ever reads one.
bool StoreId(const fs::path& path, const std::string& id, std::string& reason) {
  const std::string temporary = fs::path(path).concat(".tmp").string();
  ::unlink(temporary.c_str());  // a leftover (or a pipe put there) must not be written through
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    reason = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = id + "\n";
  errno = 0;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    reason = std::strerror(error);
  }
  return ok;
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
