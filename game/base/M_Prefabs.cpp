/*
 * Forwards template requests by kind to the M_Container registry, and gives the unset-template log
 * lines their common prefix.
 */
#include "game/base/M_Prefabs.h"

#include <string>

#include "engine/core/Log.h"
#include "game/base/M_Container.h"

namespace game {

void M_Prefabs::LogUnset(const char* problem) { engine::Log(std::string("M_Prefabs: ") + problem); }

LevelObject* M_Prefabs::GetPrefab(LevelObject::Type type) const {
  M_Container* registry = M_Container::I();
  return registry ? registry->GetPrefab(type) : nullptr;
}

}  // namespace game
