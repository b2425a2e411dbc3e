#include "game/level_objects/finish/FinishCollider.h"

#include "game/chain/LinkLookup.h"
#include "game/chain/Player.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Level.h"

namespace game {

// Either chain counts; the line fires once and switches itself off.
void FinishCollider::OnTriggerEnter(engine::Collider& other) {
  Link* link = PlayerLinkOf(other);
  if (!link) return;
  GameEvents::Publish(FinishReached{link->linkContainer->player->owner});
  if (Level* level = LevelInPlay()) level->isSuccess = true;
  gameObject().SetActive(false);
}

}  // namespace game
