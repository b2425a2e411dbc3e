/*
 * Switches its camera to depth rendering once, at Start; without a camera it logs and changes
 * nothing.
 */
#include "game/visuals/DepthTexture.h"

#include "engine/core/Log.h"

namespace game {

void DepthTexture::Start() {
  cam = GetComponent<engine::Camera>();
  if (!cam) {
    engine::Log("DepthTexture '" + gameObject().name() + "': no camera on its object");
    return;
  }
  cam->SetDepthTextureMode(engine::DepthTextureMode::Depth);
}

}  // namespace game
