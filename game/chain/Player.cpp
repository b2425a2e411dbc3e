/*
 * Runs one chain along its level. Awake picks the speed and wires the camera rig, the path
 * follower's callbacks and the chain back to this player; Start then hands the level's splines to
 * the follower and widens the rig's targets to the links. After that Update eases the follower
 * towards running or standing, and LateUpdate trails the two camera targets behind the chain.
 * movementSpeed links these parts: Update reads it afresh, so a tween on it reaches the follower
 * without further calls.
 */
#include "game/chain/Player.h"

#include <vector>

#include "engine/tween/Tweens.h"
#include "game/chain/Feet.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LineModifier.h"
#include "game/chain/LinkContainer.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/visuals/M_Camera.h"

namespace game {

namespace {

// A missing controller or joystick counts as not held.
bool JoystickHeld() {
  JoystickController* controller = JoystickController::I();
  engine::Joystick* joystick = controller ? controller->joystick.Get() : nullptr;
  return joystick && joystick->isPressed();
}

}  // namespace

void Player::Awake() {
  const M_Logic* logic = M_Logic::I();
  M_Level* levels = M_Level::I();
  const Level* level = LevelInPlay();
  // A level's own speed wins only when above zero. Otherwise M_Logic's is used, and with neither
  // the field keeps its default.
  if (level && level->movementSpeed > 0.0f) {
    movementSpeed = level->movementSpeed;
  } else if (logic) {
    movementSpeed = logic->movementSpeed;
  }
  if (owner == Owner::Player_2 && levels) levels->CurrentEnemy = this;
  if (owner == Owner::Player_1 && levels) {
    levels->CurrentPlayer = this;
    if (M_Camera* cameras = M_Camera::I()) {
      cameraTargetDown = cameras->cameraTargetDown;
      cameraTargetUp = cameras->cameraTargetUp;
      if (FramingRig* rig = cameras->framingRig.Get()) {
        rig->SetTargets({cameraTargetDown ? &cameraTargetDown->gameObject() : nullptr,
                         cameraTargetUp ? &cameraTargetUp->gameObject() : nullptr});
        rig->playerToFollow = this;
      }
    }
  }
  if (engine::PathFollower* follower = pathFollower.Get()) {
    // The callback holds the chain's weak handle, so a chain destroyed before the follower is
    // skipped.
    follower->onNextSpline = [chain = linkContainer] {
      if (LinkContainer* c = chain.Get()) c->OnNextSpline();
    };
    follower->onEnd = [] {
      if (Level* current = LevelInPlay()) current->Progress();
    };
  }
  if (LinkContainer* chain = linkContainer.Get()) {
    chain->player = this;
    if (logic) chain->size = logic->startSize;
  }
}

void Player::Start() {
  Initialize();
  // Awake fills the targets for Player_1 only, so another owner normally stops here with its
  // splines already added.
  if (!cameraTargetDown || !cameraTargetUp) return;
  const Vector3 p = transform().position();
  cameraTargetDown->transform().SetPosition(p);
  cameraTargetUp->transform().SetPosition(p);
  // The rig frames the links too (inactive spares are skipped), so a chain
  // bent hard to the side stays on screen; this form keeps the camera where it is.
  M_Camera* cameras = M_Camera::I();
  FramingRig* rig = cameras ? cameras->framingRig.Get() : nullptr;
  LinkContainer* chain = linkContainer.Get();
  if (!rig || !chain) return;
  std::vector<engine::GameObject*> targets{&cameraTargetDown->gameObject(), &cameraTargetUp->gameObject()};
  for (const engine::Ref<Link>& link : chain->links) {
    if (link) targets.push_back(&link->gameObject());
  }
  rig->SetTargets(std::span<engine::GameObject* const>(targets));
}

void Player::Initialize() {
  Level* level = LevelInPlay();
  if (engine::PathFollower* follower = pathFollower.Get(); follower && level) {
    for (const auto& spline : level->splines) follower->AddSpline(spline);
  }
  const M_Logic* logic = M_Logic::I();
  if (logic && logic->isSkinned && linkContainer && linkContainer->lineModifier) {
    if (Feet* feet = linkContainer->lineModifier->feet.Get()) feet->SetSpeed(movementSpeed);
  }
}

void Player::Update() {
  Level* level = LevelInPlay();
  if (!level || !level->IsProgression(Level::Progression::LevelStart_Stage_1)) return;
  engine::PathFollower* follower = pathFollower.Get();
  if (!follower) return;
  const M_Logic* logic = M_Logic::I();
  const bool runOnHold = logic && logic->runOnHold;
  // With runOnHold the chain moves only under a held joystick; without it, heldOnce keeps the
  // chain running after release.
  const bool running = JoystickHeld() || (!runOnHold && level->heldOnce);
  const float wanted = running ? movementSpeed : 0.0f;
  if (logic && logic->isSkinned && linkContainer && linkContainer->lineModifier) {
    if (Feet* feet = linkContainer->lineModifier->feet.Get()) feet->SetRun(wanted == 0.0f);
  }
  // Closes 30% of the gap per frame: from rest towards 10 it goes 3, 5.1, 6.57. Easing alone would
  // never quite reach zero, so speeds under 0.01 snap to it; stopping from 10 takes 20 frames.
  const float s = follower->speed() + (wanted - follower->speed()) * 0.3f;
  follower->SetSpeed(s < 0.01f ? 0.0f : s);
}

// The two camera targets frame the chain from its foot to just below its top.
void Player::LateUpdate() {
  if (PlayerInPlay() != this) return;
  if (!cameraTargetDown || !cameraTargetUp || !linkContainer) return;
  const Vector3 p = transform().position();
  const float size = static_cast<float>(linkContainer->size);
  const float downY = cameraTargetDown->transform().position().y;
  const float newDown = downY + (p.y - downY) * 0.02f;
  const float upY = cameraTargetUp->transform().position().y;
  // The upper target aims above the lower one's new height by the chain's height at 0.5 a link,
  // cut by 1.1: 22 links give 10 units. Height is eased, while x and z follow at once.
  const float newUp = upY + (newDown + size * 0.5f / 1.1f - upY) * 0.1f;
  cameraTargetUp->transform().SetPosition(Vector3(p.x, newUp, p.z));
  cameraTargetDown->transform().SetPosition(Vector3(p.x, newDown, p.z));
}

void Player::TweenMovementSpeed() {
  // A call during a running tween is dropped; otherwise it would take a quarter of an already
  // lowered speed. From 10 the tween heads for 2.5.
  if (speedTween.IsPlaying()) return;
  speedTween = engine::Tweens::To(*this, &Player::movementSpeed, movementSpeed * 0.25f, 0.5f);
  if (const M_Ease* ease = M_Ease::I()) speedTween.SetEase(ease->speedEase);
}

}  // namespace game
