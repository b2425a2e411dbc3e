#include "game/level_objects/blocker/Blocker.h"

#include "game/level_objects/ObstacleContacts.h"

namespace game {

void Blocker::OnTriggerEnter(engine::Collider& other) {
  Link* link = PlayerLinkOf(other);
  if (!link) return;
  LinkContainer& chain = *link->linkContainer;
  if (!RecordFirstTouch(affectedPlayers, *chain.player)) return;
  // The loss gives its own haptics, slow-down and death colour.
  switch (removalType) {
    case RemovalType::Single: chain.LosePartsAround(*link, Cause::Blocker); break;
    case RemovalType::Rest: chain.LoseRestPartsFrom(*link, Cause::Blocker); break;
    case RemovalType::None: break;
  }
}

}  // namespace game
