#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One RGBA8 pixel.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

// Rounds each channel of a 0..1 colour to 0..255 (clamped).
Color32 ToColor32(const Color& color);
Color ToColor(Color32 color);

// An RGBA8 picture. Rows are stored top to bottom, as in a PNG file; note that
// screen points and texture coordinates count from the bottom instead.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {});

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Empty() const { return m_width == 0 || m_height == 0; }

  // (x, y) with y counted from the top row. Outside reads transparent black.
  Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 color);
  // The same pixel addressed like a screen point: y counted from the bottom row.
  Color32 AtScreen(int x, int yFromBottom) const { return At(x, m_height - 1 - yFromBottom); }

  const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
  std::vector<std::uint8_t>& MutablePixels() { return m_pixels; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint8_t> m_pixels;
};

// Writes the image as a PNG file, whole or not at all (engine/core/AtomicFile.h):
// a temporary file beside `path`, every write, the sync and the close
// checked, and only then renamed into place. False (and one log line) on
// failure, with the file that was there before left byte for byte as it was.
// Only a regular file is replaced; a device, pipe, folder or link in its
// place is refused.
bool WritePng(const std::string& path, const Image& image);

}  // namespace engine
