#pragma once
// The level's current player as the camera sees it: only its pose. The rig
// tilts with it and snaps onto it when a new player hands over its targets.
// The level module installs the lookup (M_Level's CurrentPlayer); without
// one there is no current player and the rig keeps its default pitch.
#include <functional>

#include "engine/core/Transform.h"

namespace game {

class CameraPlayer {
 public:
  using Lookup = std::function<engine::Transform*()>;

  // Replaces the lookup; an empty one means "no current player".
  static void SetLookup(Lookup lookup);
  // The current player's transform, or nullptr.
  static engine::Transform* Current();
};

}  // namespace game
