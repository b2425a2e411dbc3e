#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/Accessor.h"
#include "game/core/LevelObject.h"

namespace game {

class Bullet;
class LinkContainer;

// The templates set in the scene. Optional: without its scene object the
// accessor quietly returns empty.
class M_Prefabs : public Manager<M_Prefabs, MissingInstance::Quiet> {
 public:
  static constexpr const char* kSceneObjectName = "M_Prefabs";

  engine::Template<LinkContainer> linkContainerPrefab;  // the chain that cut-off links become
  engine::Template<Bullet> bulletPrefab;                // what the bullet throwers throw

  // A new instance of linkContainerPrefab (no parent, the template's own
  // pose); empty, with one log line, when the template is not set.
  LinkContainer* GetLinkContainer() const;
  // A new instance of bulletPrefab, the same way; empty, with one log line, when it is not set.
  Bullet* GetBullet() const;

  // A new instance of the kind's template, through the registry.
  LevelObject* GetPrefab(LevelObject::Type type) const;
};

}  // namespace game
