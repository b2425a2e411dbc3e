#pragma once
// The chain's test scene (a real player's chain on the headless harness, 120
// frames per second, seed 7) with what the level objects reach besides:
// M_Star, M_Container with the containers of the blockers' holders and the
// pick-ups, and a listener that keeps every game event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/base/Container.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Container.h"
#include "game/economy/M_Star.h"
#include "game/level_objects/blocker/Blocker.h"
#include "game/level_objects/blocker/BlockerHolder.h"
#include "game/level_objects/link/CollectableLink.h"
#include "tests/game/chain/ChainFixture.h"

namespace level_objects_test {

using namespace engine;
using namespace game;

struct Event {
  std::string type;
  GameEventFields fields;
  long long Whole(const std::string& key) const;
  std::string Text(const std::string& key) const;
};

// Counts the colliders that enter a trigger on its object, by whether their
// link belongs to a player's chain or to a falling piece.
struct EnterCounter : Component {
  int playerLinks = 0;
  int pieceLinks = 0;
  void OnTriggerEnter(Collider& other) override;
};

class LevelObjectTest : public chain_test::ChainTest {
 protected:
  LevelObjectTest();
  ~LevelObjectTest() override;

  // A bare blocker: a trigger box of `size` centred on `centre`.
  Blocker& BlockerAt(const Vector3& centre, const Vector3& size, Blocker::RemovalType removal);
  // A player's chain of `size` links out of 30, settled.
  LinkContainer& Chain(int size);
  // Cuts links 3 to 7 off a chain of 10 with a blocker and carries the
  // player 20 m aside, so that the piece falls on its own; the piece.
  LinkContainer& CutOffPiece();
  // The world centre of link `i` of `c`.
  static Vector3 LinkAt(const LinkContainer& c, int i);
  std::vector<Event> EventsOf(const std::string& type) const;

  M_Star* stars = nullptr;
  M_Container* registry = nullptr;
  std::vector<Event> events;
};

}  // namespace level_objects_test
