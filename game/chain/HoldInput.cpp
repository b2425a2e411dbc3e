/*
 * Follows the first finger that goes down until that same finger lifts, logging each step.
 */
#include "game/chain/HoldInput.h"

#include "engine/core/Log.h"

namespace game {

void HoldInput::OnFingerDown(const engine::Finger& finger) {
  // Further fingers are ignored while one is held.
  if (heldFinger) return;
  heldFinger = finger.id;
  engine::Log("Finger Down");
}

void HoldInput::OnFingerUp(const engine::Finger& finger) {
  if (heldFinger != finger.id) return;
  heldFinger.reset();
  engine::Log("Finger Up");
}

void HoldInput::OnFingerUpdate(const engine::Finger& finger) {
  if (heldFinger == finger.id) engine::Log("Finger Update");
}

}  // namespace game
