#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/input/Finger.h"

namespace game {

// Tracks one held finger and says so in the log; it steers nothing.
class HoldInput : public engine::Component {
 public:
  std::optional<int> heldFinger;  // the id of the tracked finger

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);
  void OnFingerUpdate(const engine::Finger& finger);
};

}  // namespace game
