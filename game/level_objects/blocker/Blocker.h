#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/base/Container.h"
#include "game/base/LevelObject.h"

namespace game {

class Player;

// The cutting piece at the end of a blocker holder. The first link of a
// player's chain that enters its trigger decides what that chain loses; the
// same player is never cut by it again. Falling pieces pass through.
class Blocker : public LevelObject {
 public:
  enum class RemovalType : std::int32_t {
    None = 0,    // the player is recorded, nothing is cut
    Single = 1,  // the touched link and two on each side of it
    Rest = 2,    // the touched link and every link above it
  };

  Blocker() { type = Type::Blocker; }

  RemovalType removalType = RemovalType::None;
  std::vector<engine::Ref<Player>> affectedPlayers;  // only grows

  // Never listed in the blocker container: it stays where its holder put it.
  void Awake() override { AwakeWithFlags(false, false); }
  void OnTriggerEnter(engine::Collider& other) override;
};

// Blockers are never listed in it (they stay under their holders); it is
// there for the lookup of their registration.
class BlockerContainer : public TypedContainer<BlockerContainer> {
 public:
  static constexpr const char* kSceneObjectName = "BlockerContainer";
};

}  // namespace game
