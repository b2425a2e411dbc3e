/*
 * Holds a picture as rows of four bytes per pixel (red, green, blue, alpha), converts colours
 * between floats and bytes, and saves a picture as PNG. The constructor sizes the buffer, and At
 * and Set reach into it with the same bounds check and index. WritePng encodes the whole picture
 * in memory before touching the path, so a failed encoding leaves the disk alone.
 */
#include "engine/render/Image.h"

#include <stb/stb_image_write.h>

#include <string_view>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Appends rather than assigns, so the output stays whole and in order however many pieces the
// encoder hands over.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The range checks come first because casting an out-of-range float to a byte is undefined. Adding
// 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // NaN lands here too
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// A zero or negative size returns early, leaving no pixels.
Image::Image(int width, int height, Color32 fill) {
  if (width <= 0 || height <= 0) return;
  m_width = width;
  m_height = height;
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
  // Widened before multiplying so a large picture cannot overflow int. With width 4, pixel (1, 2)
  // starts at (2 × 4 + 1) × 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

// Writes outside the picture are dropped, so a caller may draw across its edges.
void Image::Set(int x, int y, Color32 c) {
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
  if (stbi_write_png_to_func(AppendBytes, &png, image.Width(), image.Height(), 4, image.Pixels().data(),
                             image.Width() * 4) == 0) {
    Log("WritePng: could not encode a " + std::to_string(image.Width()) + "x" + std::to_string(image.Height()) +
        " picture for '" + path + "'; nothing written");
    return false;
  }
  // A picture is an ordinary file for anyone to open: 0666 less the umask.
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  std::string reason;
  if (!WriteFileAtomically(path, bytes, reason, {.newFile = 0666})) {
    Log("WritePng: cannot write '" + path + "' (" + reason + "); whatever was there is left as it was");
    return false;
  }
  return true;
}

}  // namespace engine
