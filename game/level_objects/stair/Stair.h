#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace game {

class Player;
class RoadPart;

// A stair step: takes away the links of a chain that are not above it, once
// per player.
class Stair : public engine::Component {
 public:
  engine::Ref<RoadPart> roadPart;
  std::vector<engine::Ref<Player>> affectedPlayers;  // only grows
  int number = 0;  // from 0 at the foot of its stairs: the climb's tone rises with it

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
