/*
 * Each change to the picture or filter bumps the stamp whose version the GPU cache compares before
 * uploading.
 */
#include "engine/render/Texture.h"

#include <utility>

namespace engine {

Texture::Texture(Image image, TextureFilter filter) : m_image(std::move(image)), m_filter(filter) {}

void Texture::SetImage(Image image) {
  m_image = std::move(image);
  m_stamp.Bump();
}

void Texture::SetFilter(TextureFilter filter) {
  // Setting the same filter again costs no upload.
  if (filter == m_filter) return;
  m_filter = filter;
  m_stamp.Bump();
}

}  // namespace engine
