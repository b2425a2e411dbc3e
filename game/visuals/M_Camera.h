#pragma once
// Placeholder until the framing rig lands.
#include "engine/render/Camera.h"
#include "game/core/Accessor.h"

namespace game {
class M_Camera : public Manager<M_Camera> {
 public:
  static constexpr const char* kSceneObjectName = "M_Camera";
  engine::Ref<engine::Camera> mainCamera;
};
}  // namespace game
