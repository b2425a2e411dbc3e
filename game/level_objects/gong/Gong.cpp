#include "game/level_objects/gong/Gong.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Refuse.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/GameEvents.h"

namespace game {

namespace {
// A knocked-away part this far below where it hung has left the level for good.
constexpr float kFallenDepth = 50.0f;
constexpr float kClearance = 0.05f;  // m between the knocked part and the links that struck it
}  // namespace

void Gong::Awake() {
  LevelObject::Awake();
  if (count < 0) {
    engine::Refuse("Gong.count", gameObject().name(), engine::RefusedValue(count), "a whole number >= 0",
                   "the gong gives nothing");
  }
  if (engine::TextMesh* label = text.Get()) label->SetText("+" + std::to_string(Bonus()));
  if (const engine::Rigidbody* part = rb.Get()) m_restHeight = part->transform().position().y;
}

void Gong::OnCollision(const engine::Collision& collision) {
  engine::Rigidbody* other = collision.rigidbody;
  if (!other) return;
  Link* link = other->GetComponent<Link>();
  if (!link) return;
  LinkContainer* chain = link->linkContainer.Get();
  Player* player = chain ? chain->player.Get() : nullptr;
  if (!player) return;  // a falling piece
  const engine::Ref<Player> ref(player);
  if (std::find(affectedPlayers.begin(), affectedPlayers.end(), ref) != affectedPlayers.end()) return;
  affectedPlayers.push_back(ref);
  GameEvents::Publish(GongStruck{player->owner, link->order, Bonus()});
  chain->AddPartLoop(Bonus(), Cause::Gong);
  engine::Rigidbody* part = rb.Get();
  if (!part) return;
  Knock(*part, collision);
}

// It hangs kinematic so that it stays put, and a velocity change would not
// move it so: it becomes a free body first. The knock acts in the next step,
// when the chain has run on into it; met by the links from their far side
// then, it would be held back at their speed. So it first moves clear of
// where they will be.
void Gong::Knock(engine::Rigidbody& part, const engine::Collision& collision) {
  part.SetIsKinematic(false);
  engine::Transform& t = part.transform();
  const Vector3 forward = t.forward();
  const float run = std::max(0.0f, glm::dot(collision.relativeVelocity, forward)) * engine::Time::fixedDeltaTime();
  const float clear = std::max(0.0f, -collision.separation) + run + kClearance;
  t.SetPosition(t.position() + clear * forward);
  part.AddForce(kKnockSpeed * forward, engine::ForceMode::VelocityChange);
  m_knocked = true;
}

void Gong::FixedUpdate() {
  if (!m_knocked) return;
  engine::Rigidbody* part = rb.Get();
  if (!part || !part->gameObject().activeInHierarchy()) return;
  if (part->transform().position().y < m_restHeight - kFallenDepth) part->gameObject().SetActive(false);
}

void GongCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (Gong* target = gong.Get()) target->OnCollision(collision);
}

}  // namespace game
