#pragma once
#include "game/chain/Player.h"

namespace game {

class LinkContainer;

// Steers the chain on its own object from the key axes named after its owner
// ("Horizontal_2", "Vertical_2" for the enemy).
class LinkController : public engine::Component {
 public:
  Player::Owner owner = Player::Owner::None;
  bool useController = false;
  float horizontal = 0.0f;
  float vertical = 0.0f;  // negated
  engine::Ref<LinkContainer> linkContainer;

  void Awake() override;
  void Update() override;
};

}  // namespace game
