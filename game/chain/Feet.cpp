#include "game/chain/Feet.h"

namespace game {

void Feet::SetSpeed(float speed) {
  if (engine::Animator* a = animator.Get()) a->SetFloat("speed", speed);
}

void Feet::SetRun(bool isSpeedZero) {
  if (isSpeedZero) {
    Idle();
  } else {
    Run();
  }
}

// The bool is written only on a change, so the animation is not re-triggered.
void Feet::Run() {
  if (isRun) return;
  isRun = true;
  if (engine::Animator* a = animator.Get()) a->SetBool("run", true);
}

void Feet::Idle() {
  if (!isRun) return;
  isRun = false;
  if (engine::Animator* a = animator.Get()) a->SetBool("run", false);
}

}  // namespace game
