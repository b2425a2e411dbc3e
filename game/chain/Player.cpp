#include "game/chain/Player.h"

#include "game/chain/LinkContainer.h"

namespace game {

void Player::Awake() {}
void Player::Start() {}
void Player::Update() {}
void Player::LateUpdate() {}
void Player::TweenMovementSpeed() {}
void Player::Initialize() {}

}  // namespace game
