/*
 * Replaces a file in one step: the text goes to a second file named after the process id, and the
 * rename comes last, once the write, the flush and the close have each succeeded.
 */
#include "app/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

bool WriteAll(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A short write moves the start along: if 4 of 10 bytes are taken, the next call offers the
    // other 6.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  auto fail = [&](int code, bool made) {
    error = std::strerror(code);
    if (made) ::unlink(temporary.c_str());
    return false;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno, false);
  if (!WriteAll(fd, text)) {
    // Kept before close and unlink, since either may overwrite errno.
    const int code = errno;
    ::close(fd);
    return fail(code, true);
  }
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    return fail(code, true);
  }
  if (::close(fd) != 0) return fail(errno, true);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno, true);
  return true;
}

}  // namespace app
