#include "game/core/M_Prefabs.h"

#include "game/core/M_Container.h"

namespace game {

LevelObject* M_Prefabs::GetPrefab(LevelObject::Type type) const {
  M_Container* registry = M_Container::I();
  return registry ? registry->GetPrefab(type) : nullptr;
}

}  // namespace game
