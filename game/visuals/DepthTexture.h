#pragma once
// Asks its camera to render a depth texture alongside the image.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace game {

class DepthTexture : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;

  void Start() override;
};

}  // namespace game
