/*
 * Hands a placed object to the container that M_Container lists for its type. The type is read
 * during Awake, so it must be set by then; with no container found the object is only logged.
 */
#include "game/base/LevelObject.h"

#include "engine/core/Log.h"
#include "game/base/M_Container.h"

namespace game {

std::string LevelObject::TypeName(Type type) {
  switch (type) {
    case Type::None: return "None";
    case Type::Example: return "Example";
    case Type::Blocker: return "Blocker";
    case Type::BlockerHolder: return "BlockerHolder";
    case Type::RoadPart: return "RoadPart";
    case Type::CollectableLink: return "CollectableLink";
    case Type::Gong: return "Gong";
  }
  // A value outside the enum, such as 42, is given as its number.
  return std::to_string(static_cast<std::int32_t>(type));
}

void LevelObject::SetToParent(bool setToParent, bool positionToZero) {
  M_Container* registry = M_Container::I();
  Container* container = registry ? registry->GetContainer(type) : nullptr;
  if (!setToParent) return;
  if (!container) {
    engine::Log("No container found for Type: " + TypeName(type));
    return;
  }
  container->AddToObjects(*this, true, positionToZero);
}

}  // namespace game
