/*
 * Keeps the enabled list of sprites in step with the component, refuses unusable sizes, and builds
 * the matrix that takes the centred sprite layer to pixels.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/detail/EnabledList.h"

namespace engine {

Matrix4 SpriteLayerToScreen(const Vector2& screenSize) {
  const float pixelsPerUnit = screenSize.y / kSpriteUnitsPerScreenHeight;
  // The scale applies first, then the shift to the centre: at 1920 x 1080 a unit is 108 pixels, so
  // (1, 2) lands at (960 + 108, 540 + 216) = (1068, 756).
  return glm::scale(glm::translate(Matrix4(1.0f), Vector3(screenSize * 0.5f, 0.0f)),
                    Vector3(pixelsPerUnit, pixelsPerUnit, 1.0f));
}

SpriteRenderer::~SpriteRenderer() { EnabledList<SpriteRenderer>::Remove(this); }

void SpriteRenderer::OnEnable() { EnabledList<SpriteRenderer>::Add(this); }
void SpriteRenderer::OnDisable() { EnabledList<SpriteRenderer>::Remove(this); }

void SpriteRenderer::SetSize(const Vector2& size) {
  if (!(size.x >= 0.0f) || !(size.y >= 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    Log("SpriteRenderer '" + gameObject().name() + "': size is not usable; kept the old one");
    return;
  }
  m_size = size;
}

}  // namespace engine
