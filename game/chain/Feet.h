#pragma once
#include "engine/render/Animator.h"

namespace game {

// The run and idle animation of the feet under the chain.
class Feet : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // float "speed", bool "run"
  bool isRun = false;

  void SetSpeed(float speed);
  void SetRun(bool isSpeedZero);
  void Run();
  void Idle();
};

}  // namespace game
