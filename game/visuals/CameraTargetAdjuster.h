#pragma once
// Gathers the camera targets below it and hands them to the framing rig, so
// the camera has something to frame before a player hands over its own.
#include <vector>

#include "engine/core/Component.h"
#include "game/visuals/CameraTarget.h"

namespace game {

class CameraTargetAdjuster : public engine::Component {
 public:
  std::vector<engine::Ref<CameraTarget>> cameraTargets;  // in hierarchy order

  void Awake() override;
};

}  // namespace game
