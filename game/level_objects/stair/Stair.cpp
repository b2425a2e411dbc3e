#include "game/level_objects/stair/Stair.h"

#include <algorithm>

#include "game/base/GameEvents.h"
#include "game/chain/LinkLookup.h"
#include "game/chain/Player.h"
#include "game/base/Container.h"
#include "game/level_objects/road/RoadPart.h"

namespace game {

namespace {

// The first link that stands above the step (or the first spare); the last
// link when the walk runs off the list.
Link* StopLink(const LinkContainer& chain, float stepHeight) {
  for (const engine::Ref<Link>& ref : chain.links) {
    Link* link = ref.Get();
    if (!link) continue;
    if (!link->gameObject().activeInHierarchy() || link->transform().position().y > stepHeight) return link;
  }
  return chain.links.empty() ? nullptr : chain.links.back().Get();
}

}  // namespace

void Stair::OnTriggerEnter(engine::Collider& other) {
  // Steps on the level's first road part never act.
  RoadPartContainer* roads = RoadPartContainer::I();
  if (roads && !roads->objects.empty() && roads->objects.front().Get() == static_cast<LevelObject*>(roadPart.Get())) return;
  Link* link = PlayerLinkOf(other);
  if (!link) return;
  LinkContainer& chain = *link->linkContainer;
  const engine::Ref<Player> player = chain.player;
  if (std::find(affectedPlayers.begin(), affectedPlayers.end(), player) != affectedPlayers.end()) return;
  affectedPlayers.push_back(player);
  Link* stop = StopLink(chain, transform().position().y);
  const Player* climber = player.Get();
  GameEvents::Publish(StairStepped{climber ? climber->owner : Owner::None, number, stop ? stop->order : 0});
  if (!stop || stop->order == 0) return;
  chain.LosePartsBelow(*stop, false, Cause::Stair);
}

}  // namespace game
