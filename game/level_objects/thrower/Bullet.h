#pragma once
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/base/Types.h"

namespace game {

class Link;
class Player;

// A thrown bullet: a body whose velocity its thrower's tween drives, with a
// trigger volume. A player's chain it passes through loses the struck link
// and every link above it, once per player. It goes when its flight tween
// ends, or as soon as it has flown `range` metres from where it was thrown
// (it has left the road).
class Bullet : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rb;
  engine::Tween velocityTween;                       // the flight, set by the thrower
  std::vector<engine::Ref<Player>> affectedPlayers;  // players it has cut; only grows
  Vector3 launchPoint{0.0f};                         // world, where it was thrown
  float range = 0.0f;                                // m from launchPoint; 0: no limit

  void OnTriggerEnter(engine::Collider& other) override;
  void FixedUpdate() override;
  // The cuts of the links met since the last frame's end, in the same frame.
  void LateUpdate() override;
  // Takes the bullet away (the end of its flight, or off the road).
  void Remove();

 private:
  // Of the links of one chain met in the same physics step, the one nearest
  // the bullet's centre is the struck link.
  struct Hit {
    engine::Ref<Player> player;
    engine::Ref<Link> link;
    float distance = 0.0f;
  };
  std::vector<Hit> m_hits;
  bool IsAffected(const Player& player) const;
  void Cut(const Hit& hit);
};

}  // namespace game
