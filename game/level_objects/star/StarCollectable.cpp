#include "game/level_objects/star/StarCollectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Ease.h"
#include "game/economy/M_Star.h"
#include "game/level_objects/ObstacleContacts.h"

namespace game {

void StarCollectable::OnTriggerEnter(engine::Collider& other) {
  if (!canTrigger) return;
  Link* link = PlayerLinkOf(other);
  if (!link) return;
  M_Star* stars = M_Star::I();
  if (stars) ++stars->currentLevelStarCount;
  canTrigger = false;
  // Where the drawn star stands (its "Look" child), for the sparkle shown there.
  const engine::Transform* look = transform().Find("Look");
  GameEvents::Publish(StarTaken{link->linkContainer->player->owner, stars ? stars->currentLevelStarCount : 0,
                                look ? look->position() : transform().position()});
  EndGame();
}

void StarCollectable::EndGame() {
  // A spent star's trigger would shrink to nothing with it: it goes now.
  for (engine::Collider* trigger : GetComponentsInChildren<engine::Collider>()) trigger->SetEnabled(false);
  engine::Tween shrink = engine::TweenScale(transform(), engine::Vector3(0.0f), kShrinkTime);
  // An unset curve is 0 throughout and would hold the star full size to the end.
  const M_Ease* ease = M_Ease::I();
  if (ease && !ease->fadeOutEase.IsEmpty()) shrink.SetEase(ease->fadeOutEase);
  shrink.OnComplete([star = engine::Ref<engine::GameObject>(gameObject())] {
    if (engine::GameObject* go = star.Get()) engine::Destroy(*go);
  });
}

}  // namespace game
