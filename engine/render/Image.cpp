/*
 * Holds RGBA8 pictures in memory and saves them as PNG files. Pixels sit in one flat byte vector,
 * four bytes each, and At and Set turn (x, y) into an offset in it. Saving has two stages: the
 * encoder first builds the whole PNG in memory, then that buffer replaces the target file, so a
 * failed encoding never touches the disk. The file step hands back a reason, which WritePng logs.
 */
#include "engine/render/Image.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Callback for the PNG encoder, which may deliver its output in several pieces; `context` is the
// vector WritePng passed in, and each piece goes at its end.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// write() may accept only part of the buffer: if it takes 4096 of 10000 bytes, the next round
// offers the other 5904. On false, errno holds the cause for ReplaceFile to read.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied here instead of reporting a stale one.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The whole file goes to a temporary one beside the target, is synced and
// only then renamed over it: a full disk or a crash leaves the old picture
// (or nothing) in place, never a truncated one. A link is followed, so the
// picture lands where it points.
bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& reason) {
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) {
      reason = "cannot follow the link: " + ec.message();
      return false;
    }
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::exists(status) && fs::is_directory(status)) {
    reason = "it is a folder";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    reason = "it is not a regular file";
    return false;
  }
  // It shares the target's folder because rename() cannot cross file systems; the process id keeps
  // two processes off the same name.
  const std::string temporary = target.string() + ".tmp-" + std::to_string(::getpid());
  ::unlink(temporary.c_str());  // left by an earlier run of this process id
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    reason = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (ok) ok = ::fsync(fd) == 0;
  // Saved at once, since close() and unlink() below may overwrite errno.
  int error = ok ? 0 : errno;
  // close() can still report a delayed write error, but an earlier failure stays the reported
  // cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    reason = std::strerror(error);
    return false;
  }
  // The rename itself reaches the disk with the folder; the picture is in
  // place already, so a folder that cannot be synced is no failure.
  const int folder = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

// Clamps before the cast, which is undefined for floats outside the byte range. Adding a half
// makes the truncation round to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // NaN lands here too
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Image::Image(int width, int height, Color32 fill) {
  // A size that is not positive leaves the image 0 by 0, so Empty() is true.
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
  // Widened before multiplying, as the product can exceed an int.
  m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
    m_pixels[i] = fill.r;
    m_pixels[i + 1] = fill.g;
    m_pixels[i + 2] = fill.b;
    m_pixels[i + 3] = fill.a;
  }
}

Color32 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  // In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

void Image::Set(int x, int y, Color32 c) {
  // Writes outside the picture are ignored, matching the bounds At uses.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  m_pixels[i] = c.r;
  m_pixels[i + 1] = c.g;
  m_pixels[i + 2] = c.b;
  m_pixels[i + 3] = c.a;
}

bool WritePng(const std::string& path, const Image& image) {
  if (image.Empty()) {
    Log("WritePng: empty image, nothing written to " + path);
    return false;
  }
  std::vector<std::uint8_t> png;
  // Four channels with a stride of width * 4: the rows are packed without padding.
  if (stbi_write_png_to_func(AppendBytes, &png, image.Width(), image.Height(), 4, image.Pixels().data(),
                             image.Width() * 4) == 0) {
    Log("WritePng: could not encode a " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
        " picture for '" + path + "'; nothing written");
    return false;
  }
  std::string reason;
  if (!ReplaceFile(path, png, reason)) {
    Log("WritePng: cannot write '" + path + "' (" + reason + "); whatever was there is left as it was");
    return false;
  }
  return true;
}

}  // namespace engine
