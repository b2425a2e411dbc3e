#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/detail/ResourceStamp.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

// A CPU-side picture that the draw passes upload on first use (no GL context
// needed to make one). Texture coordinates count from the bottom-left of the
// picture as seen, like screen points; the upload flips rows accordingly.
class Texture {
 public:
  Texture() = default;
  explicit Texture(Image image, TextureFilter filter = TextureFilter::Linear);

  const Image& GetImage() const { return m_image; }
  // Replaces the picture; the GPU copy refreshes on its next use.
  void SetImage(Image image);
  int Width() const { return m_image.Width(); }
  int Height() const { return m_image.Height(); }

  TextureFilter Filter() const { return m_filter; }
  void SetFilter(TextureFilter filter);

  // Nine-slice borders in texture pixels (left, bottom, right, top). A sliced
  // 2D quad keeps these margins unstretched; zero everywhere means no slicing.
  Vector4 border{0.0f};

  std::uint64_t Uid() const { return m_stamp.Uid(); }
  std::uint64_t Version() const { return m_stamp.Version(); }

 private:
  Image m_image;
  TextureFilter m_filter = TextureFilter::Linear;
  ResourceStamp m_stamp;
};

}  // namespace engine
