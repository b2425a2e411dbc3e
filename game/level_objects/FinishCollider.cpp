#include "game/level_objects/FinishCollider.h"

#include "game/chain/LinkLookup.h"
#include "game/core/M_Level.h"

namespace game {

// Either chain counts; the line fires once and switches itself off.
void FinishCollider::OnTriggerEnter(engine::Collider& other) {
  if (!PlayerLinkOf(other)) return;
  if (Level* level = M_Level::I()->CurrentLevel.Get()) level->isSuccess = true;
  gameObject().SetActive(false);
}

}  // namespace game
