#pragma once
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/base/Container.h"
#include "game/base/LevelObject.h"
#include "game/base/Types.h"

namespace game {

class Player;

// A bonus on the road. The first strike by each player's chain gives that
// chain `count` links, one every 0.1 s, and knocks the struck part away
// along its forward axis. The label shows the bonus ("+5").
class Gong : public LevelObject {
 public:
  static constexpr float kKnockSpeed = 50.0f;  // m/s added to the struck part along its forward axis

  Gong() { type = Type::Gong; }

  int count = 5;                           // links given per player; below 0 counts as 0
  engine::Ref<engine::TextMesh> text;      // the label
  engine::Ref<engine::Rigidbody> rb;       // the struck part; hangs still (kinematic) until struck
  std::vector<engine::Ref<Player>> affectedPlayers;  // only grows

  // Registers under the gong container, then writes the label.
  void Awake() override;
  // The strike: reported by the GongCollision on the struck part.
  void OnCollision(const engine::Collision& collision);
  // A knocked-away part that has fallen far below the road is switched off.
  void FixedUpdate() override;

 private:
  int Bonus() const { return count < 0 ? 0 : count; }
  void Knock(engine::Rigidbody& part, const engine::Collision& collision);
  float m_restHeight = 0.0f;  // where the struck part hung
  bool m_knocked = false;
};

// On the struck part: passes its solid contacts to its gong.
class GongCollision : public engine::Component {
 public:
  engine::Ref<Gong> gong;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

class GongContainer : public TypedContainer<GongContainer> {
 public:
  static constexpr const char* kSceneObjectName = "GongContainer";
};

}  // namespace game
