#pragma once
#include "engine/physics/Collider.h"

namespace game {

// The finish line: the first chain that reaches it wins the level.
class FinishCollider : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
