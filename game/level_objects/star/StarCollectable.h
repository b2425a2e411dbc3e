#pragma once
#include "engine/physics/Collider.h"

namespace game {

// A star on the road: the first touch by a player's chain adds one star to
// the level's count; the star then shrinks away in 0.25 s and is destroyed.
// Falling pieces do not take it. Keep animations off this object (on a child):
// the shrink tweens its own scale.
class StarCollectable : public engine::Component {
 public:
  static constexpr float kShrinkTime = 0.25f;  // s

  bool canTrigger = true;

  void OnTriggerEnter(engine::Collider& other) override;
  // The star's end: the shrink, then its destruction.
  void EndGame();
};

}  // namespace game
