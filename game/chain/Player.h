#pragma once
#include <cstdint>

#include "engine/spline/PathFollower.h"
#include "engine/tween/Tween.h"
#include "game/base/Owner.h"
#include "game/base/Types.h"

namespace game {

class LinkContainer;
class CameraTarget;

// The root of a player's template: its chain, the follower that carries it
// along the road, its speed, and the two camera targets that frame the chain.
class Player : public engine::Component {
 public:
  using Owner = game::Owner;  // None 0, Player_1 1, Player_2 2 (the enemy)

  Owner owner = Owner::None;
  engine::Ref<LinkContainer> linkContainer;
  engine::Ref<engine::PathFollower> pathFollower;
  engine::Ref<CameraTarget> cameraTargetDown;  // Player_1 only
  engine::Ref<CameraTarget> cameraTargetUp;
  float movementSpeed = 10.0f;  // replaced on creation by M_Logic's
  engine::Tween speedTween;

  void TweenMovementSpeed();  // the slow-down pulse after a cut
  void Initialize();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace game
