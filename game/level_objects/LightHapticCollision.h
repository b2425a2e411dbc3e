#pragma once
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/time/Routine.h"
#include "game/chain/Link.h"

namespace game {

// On a solid level object: a link bumping into it makes the phone buzz
// lightly for 0.1 s; the same link does not buzz again for 0.5 s. Every
// chain counts, falling pieces too.
class LightHapticCollision : public engine::Component {
 public:
  static constexpr float kBuzzTime = 0.1f;    // s of buzz per bump
  static constexpr float kForgetTime = 0.5f;  // s before the same link buzzes again

  std::vector<engine::Ref<Link>> affectedLinks;  // links that bumped in the last half second

  void OnCollisionEnter(const engine::Collision& collision) override;
  // Switched off, its routines stop: the links they would forget are forgotten now.
  void OnDisable() override { affectedLinks.clear(); }

 private:
  engine::Routine ForgetIE(engine::Ref<Link> link);
};

}  // namespace game
