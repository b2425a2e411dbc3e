#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"

namespace game {

// The link behind a contact: the Link on the body the collider belongs to.
inline Link* LinkOf(const engine::Collider& collider) {
  engine::Rigidbody* body = collider.attachedRigidbody();
  return body ? body->GetComponent<Link>() : nullptr;
}

// The same, only for links of a chain that has a player (not a falling piece).
inline Link* PlayerLinkOf(const engine::Collider& collider) {
  Link* link = LinkOf(collider);
  if (!link) return nullptr;
  LinkContainer* chain = link->linkContainer.Get();
  return chain && chain->player ? link : nullptr;
}

}  // namespace game
