/*
 * Turns the joystick's direction into the bend input of the player's chain. Update stores the
 * shaped direction in springRotation, which LinkContainer reads in its fixed step; SetUp connects
 * press and release to the game's hand calls.
 */
#include "game/chain/JoystickController.h"

#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/core/Level.h"
#include "game/core/M_Ease.h"
#include "game/core/M_Game.h"
#include "game/core/M_Level.h"

namespace game {

namespace {

// The sign of 0 counts as +1, so an axis at rest gives the curve's value at 0.
float Shape(const engine::Curve& curve, float value) {
  // The curve sees only the magnitude and the sign is put back after, so both halves mirror: if it
  // gives 0.25 at 0.5, then -0.5 becomes -0.25.
  const float shaped = curve.IsEmpty() ? std::abs(value) : curve.Evaluate(std::abs(value));
  return value < 0.0f ? -shaped : shaped;
}

void OnRealPress() {
  M_Game* game = M_Game::I();
  if (!game) return;
  game->CancelInvoke();
  Level* level = M_Level::I()->CurrentLevel.Get();
  if (level && (level->IsProgression(Level::Progression::LevelReady) ||
                level->IsProgression(Level::Progression::LevelStart_Stage_1))) {
    game->HandClose();
  }
}

void OnRealRelease() {
  if (M_Game* game = M_Game::I()) game->HandOpenInvoke(2.0f);
}

}  // namespace

void JoystickController::SetUp() {
  if (engine::Joystick* j = joystick.Get()) {
    j->onRealPress = OnRealPress;
    j->onRealRelease = OnRealRelease;
  }
}

void JoystickController::Update() {
  engine::Joystick* j = joystick.Get();
  if (!j) return;
  const Vector2 raw = j->Direction();
  const M_Ease* ease = M_Ease::I();
  direction = {raw.x, -raw.y};
  if (ease) {
    direction.x = Shape(ease->joystickEaseX, direction.x);
    direction.y = Shape(ease->joystickEaseY, direction.y);
  }
  Player* player = M_Level::I()->CurrentPlayer.Get();
  // In the chain, x drives each link's roll and y its pitch.
  if (player && player->linkContainer) player->linkContainer->springRotation = direction;
}

}  // namespace game
