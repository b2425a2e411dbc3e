#include "game/level_objects/link/CollectableLink.h"

#include "engine/core/GameObject.h"
#include "game/level_objects/ObstacleContacts.h"

namespace game {

// The pick-up is spent even when the chain is at its limit and cannot grow.
void CollectableLink::OnTriggerEnter(engine::Collider& other) {
  if (isUsed) return;
  Link* link = LinkOf(other);
  LinkContainer* chain = link ? link->linkContainer.Get() : nullptr;
  if (!chain) return;
  chain->AddPart(count, Cause::Pickup);
  isUsed = true;
  gameObject().SetActive(false);
}

}  // namespace game
