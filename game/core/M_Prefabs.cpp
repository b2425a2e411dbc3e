/*
 * Makes a new instance per request, from templates held here or, for level objects, through
 * M_Container; callers must be ready for an empty result.
 */
#include "game/core/M_Prefabs.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/chain/LinkContainer.h"
#include "game/core/M_Container.h"
#include "game/level_objects/Bullet.h"

namespace game {

LinkContainer* M_Prefabs::GetLinkContainer() const {
  if (!linkContainerPrefab) {
    engine::Log("M_Prefabs: linkContainerPrefab is not set; no piece of chain can be made");
    return nullptr;
  }
  return engine::Instantiate(linkContainerPrefab);
}

Bullet* M_Prefabs::GetBullet() const {
  if (!bulletPrefab) {
    engine::Log("M_Prefabs: bulletPrefab is not set; no bullet can be thrown");
    return nullptr;
  }
  return engine::Instantiate(bulletPrefab);
}

LevelObject* M_Prefabs::GetPrefab(LevelObject::Type type) const {
  // Without a registry the result is nullptr and, unlike in the two methods above, nothing is
  // logged here.
  M_Container* registry = M_Container::I();
  return registry ? registry->GetPrefab(type) : nullptr;
}

}  // namespace game
