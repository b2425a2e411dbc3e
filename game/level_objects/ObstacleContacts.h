#pragma once
// What the obstacles of a level share when a link touches them: the link
// lookups of LinkLookup.h, and the once-per-player rule of the objects that
// act on a whole chain (blockers, stairs, the gong, bullets).
#include <algorithm>
#include <vector>

#include "game/chain/LinkLookup.h"
#include "game/chain/Player.h"

namespace game {

// True the first time `player` is seen, which records it; false ever after.
// The list only grows.
inline bool RecordFirstTouch(std::vector<engine::Ref<Player>>& affectedPlayers, Player& player) {
  const engine::Ref<Player> ref(player);
  if (std::find(affectedPlayers.begin(), affectedPlayers.end(), ref) != affectedPlayers.end()) return false;
  affectedPlayers.push_back(ref);
  return true;
}

}  // namespace game
