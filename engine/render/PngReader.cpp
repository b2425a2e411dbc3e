#include "engine/render/PngReader.h"

#include <cstring>

#include "engine/core/Log.h"

// Only the PNG decoder is compiled: nothing of ours reads any other format.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

namespace engine {

Image PngReader::Read(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    Log("PngReader: cannot read '" + path + "' (" + stbi_failure_reason() + ")");
    return {};
  }
  Image image(w, h);
  std::memcpy(image.MutablePixels().data(), pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
