#include "game/chain/JoystickController.h"

#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/GameContext.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Level.h"

namespace game {

namespace {

// The sign of 0 counts as +1, so an axis at rest gives the curve's value at 0.
float Shape(const engine::Curve& curve, float value) {
  // The curve sees only the magnitude and the sign is put back after, so both halves mirror: if it
  // gives 0.25 at 0.5, then -0.5 becomes -0.25.
  const float shaped = curve.IsEmpty() ? std::abs(value) : curve.Evaluate(std::abs(value));
  return value < 0.0f ? -shaped : shaped;
}

// The hand tutorial answers a real finger; it belongs to the game's flow.
void OnRealPress() {
  if (LevelFlow* flow = CurrentFlow()) flow->OnJoystickPress();
}

void OnRealRelease() {
  if (LevelFlow* flow = CurrentFlow()) flow->OnJoystickRelease();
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
  M_Level* levels = M_Level::I();
  Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  if (player && player->linkContainer) player->linkContainer->springRotation = direction;
}

}  // namespace game
