#pragma once
// Reads a PNG file back into an Image (checked-in reference pictures, saved
// screenshots). A file that is missing or not a PNG logs one line and gives
// an empty image.
#include <string>

#include "engine/render/Image.h"

namespace engine {

class PngReader {
 public:
  PngReader() = delete;
  static Image Read(const std::string& path);
};

}  // namespace engine
