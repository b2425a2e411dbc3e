#pragma once
#include "engine/physics/Collider.h"
#include "game/base/Container.h"
#include "game/base/LevelObject.h"

namespace game {

// A pick-up on the road: the first chain that touches it grows by `count`
// links, and it disappears. Any chain takes it: the player's, the enemy's,
// or a piece falling away.
class CollectableLink : public LevelObject {
 public:
  CollectableLink() { type = Type::CollectableLink; }

  bool isUsed = false;
  int count = 1;  // links given, at least 1

  void OnTriggerEnter(engine::Collider& other) override;
};

class CollectableLinkContainer : public TypedContainer<CollectableLinkContainer> {
 public:
  static constexpr const char* kSceneObjectName = "CollectableLinkContainer";
};

}  // namespace game
