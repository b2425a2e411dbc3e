#include "game/core/M_Prefabs.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/chain/LinkContainer.h"
#include "game/core/M_Container.h"

namespace game {

LinkContainer* M_Prefabs::GetLinkContainer() const {
  if (!linkContainerPrefab) {
    engine::Log("M_Prefabs: linkContainerPrefab is not set; no piece of chain can be made");
    return nullptr;
  }
  return engine::Instantiate(linkContainerPrefab);
}

LevelObject* M_Prefabs::GetPrefab(LevelObject::Type type) const {
  M_Container* registry = M_Container::I();
  return registry ? registry->GetPrefab(type) : nullptr;
}

}  // namespace game
