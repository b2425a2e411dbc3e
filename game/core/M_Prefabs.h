#pragma once
#include "engine/core/Component.h"
#include "game/core/Accessor.h"
#include "game/core/LevelObject.h"

namespace game {

// The templates set in the scene. Optional: without its scene object the
// accessor quietly returns empty. The chain and bullet templates join with
// their classes.
class M_Prefabs : public Manager<M_Prefabs, MissingInstance::Quiet> {
 public:
  static constexpr const char* kSceneObjectName = "M_Prefabs";

  // A new instance of the kind's template, through the registry.
  LevelObject* GetPrefab(LevelObject::Type type) const;
};

}  // namespace game
