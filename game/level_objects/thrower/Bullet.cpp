#include "game/level_objects/thrower/Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/base/GameEvents.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"

namespace game {

// A bullet 0.4 across meets two links 0.5 apart in the same step more often
// than not; the first one reported is only the first in the engine's order.
void Bullet::OnTriggerEnter(engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  Link* link = body->GetComponent<Link>();
  if (!link) return;
  const LinkContainer* chain = link->linkContainer.Get();
  Player* player = chain ? chain->player.Get() : nullptr;
  if (!player || IsAffected(*player)) return;
  const float distance = glm::length(body->worldCenterOfMass() - transform().position());
  const auto same = std::find_if(m_hits.begin(), m_hits.end(), [player](const Hit& h) { return h.player == player; });
  if (same == m_hits.end()) {
    m_hits.push_back({player, link, distance});
  } else if (distance < same->distance) {
    same->link = link;
    same->distance = distance;
  }
}

void Bullet::FixedUpdate() {
  if (range <= 0.0f) return;
  const Vector3 p = transform().position();
  const float travelled = glm::length(p - launchPoint);
  if (!std::isfinite(travelled) || travelled > range) Remove();
}

void Bullet::LateUpdate() {
  if (m_hits.empty()) return;
  const std::vector<Hit> hits = std::move(m_hits);
  m_hits.clear();
  for (const Hit& hit : hits) Cut(hit);
}

void Bullet::Remove() {
  velocityTween.Kill();
  m_hits.clear();
  gameObject().SetActive(false);  // from now on it neither flies nor cuts
  engine::Destroy(gameObject());
}

bool Bullet::IsAffected(const Player& player) const {
  return std::any_of(affectedPlayers.begin(), affectedPlayers.end(),
                     [&player](const engine::Ref<Player>& p) { return p.Get() == &player; });
}

// The chain may have changed since the contact: only a link still standing
// in its player's chain is cut.
void Bullet::Cut(const Hit& hit) {
  Player* player = hit.player.Get();
  Link* link = hit.link.Get();
  if (!player || !link || IsAffected(*player)) return;
  LinkContainer* chain = link->linkContainer.Get();
  if (!chain || chain->player.Get() != player) return;
  if (!link->gameObject().activeInHierarchy() || link->order >= chain->size) return;
  affectedPlayers.emplace_back(player);
  GameEvents::Publish(BulletHit{player->owner, link->order});
  chain->LoseRestPartsFrom(*link, Cause::Bullet);
}

}  // namespace game
