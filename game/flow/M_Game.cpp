/*
 * Takes a play from the closing splash through the built level to its win or fail screens.
 * GameStartIE is the way into GameStart here, for the first level as for a retry or the next one,
 * and coroutineStarted keeps two rebuilds from overlapping. The level's states and the joystick's
 * touches come in through the LevelFlow callbacks, which show or hide the tutorial hand and start
 * the ending routines. Those routines wait between steps, so what they need is looked up afresh
 * after a wait.
 */
#include "game/flow/M_Game.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Level.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/M_Input.h"
#include "game/chain/Player.h"
#include "game/base/M_Logic.h"
#include "game/base/M_References.h"
#include "game/menus/SplashScreen.h"
#include "game/economy/M_Earning.h"
#include "game/economy/M_Star.h"
#include "game/menus/M_Haptic.h"
#include "game/menus/M_Menu.h"
#include "game/visuals/CameraPlayer.h"
#include "game/visuals/M_Camera.h"

namespace game {

namespace {

// Used at a rebuild, so confetti or coins from the last win do not hang over the new level. An
// empty reference is passed over.
void StopAndClear(const engine::Ref<engine::ParticleSystem>& particles) {
  if (engine::ParticleSystem* p = particles.Get()) {
    p->Stop();
    p->Clear();
  }
}

void Play(const engine::Ref<engine::ParticleSystem>& particles) {
  if (engine::ParticleSystem* p = particles.Get()) p->Play();
}

std::string LevelText() { return std::to_string(M_Level::LevelNumber()); }

}  // namespace

void M_Game::SetUp() {
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  // HandOpenInvoke schedules HandOpen by its name, so the name has to be registered here first.
  ENGINE_INVOKABLE(HandOpen);
  GameContext::Ensure().SetFlow(*this);
  // The lookup captures nothing and asks M_Level at each call: every rebuild makes a new player,
  // and a stored pointer would go on naming the old one.
  CameraPlayer::SetLookup([]() -> engine::Transform* {
    M_Level* levels = M_Level::I();
    Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
    return player ? &player->transform() : nullptr;
  });
}

// The joystick is shown and reset, and waits for the first touch.
void M_Game::OnInitialization(Level&) {
  JoystickController* controller = JoystickController::I();
  if (!controller) return;
  // OnLevelEnd switches this object off, so each new level has to switch it on again.
  controller->gameObject().SetActive(true);
  engine::Joystick* joystick = controller->joystick.Get();
  if (!joystick) return;
  joystick->Press();
  joystick->Release();
  if (engine::GameObject* background = joystick->backgroundObject()) background->SetActive(false);
}

// Shows the hand at once, whatever runOnHold says; only the return after a release is delayed and
// depends on it.
void M_Game::OnLevelReady(Level&) { HandOpen(); }

// Settles both chains' spring rotation, then reports the result with the links the player has left
// (0 without a player or chain). The event goes out before GameComplete raises the stored level
// number.
void M_Game::OnLevelEnd(Level& level) {
  if (JoystickController* controller = JoystickController::I()) {
    if (engine::Joystick* joystick = controller->joystick.Get()) joystick->Release();
    controller->gameObject().SetActive(false);
  }
  M_Level* levels = M_Level::I();
  Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  Player* enemy = levels ? levels->CurrentEnemy.Get() : nullptr;
  for (Player* p : {player, enemy}) {
    if (p && p->linkContainer) p->linkContainer->springRotation = {0.0f, 0.0f};
  }
  const long long left = player && player->linkContainer ? player->linkContainer->size : 0;
  GameEvents::Publish(LevelEnded{level.isSuccess, left});
  if (level.isSuccess) {
    GameComplete();
  } else {
    GameFail();
  }
}

// Drops a HandOpen still pending from the last release: let go at 10 s and touch again at 11 s,
// and the hand due at 12 s does not appear. The hand itself is closed only in the ready state or
// the first stage.
void M_Game::OnJoystickPress() {
  CancelInvoke();
  M_Level* levels = M_Level::I();
  Level* level = levels ? levels->CurrentLevel.Get() : nullptr;
  if (level && (level->IsProgression(Level::Progression::LevelReady) ||
                level->IsProgression(Level::Progression::LevelStart_Stage_1))) {
    HandClose();
  }
}

void M_Game::OnJoystickRelease() { HandOpenInvoke(2.0f); }

void M_Game::Start() {
  StartRoutine(GameStartIE());
  if (M_Earning* earning = M_Earning::I()) earning->CheckOfflineEarning();
}

engine::Routine M_Game::GameStartIE() {
  if (coroutineStarted) co_return;
  coroutineStarted = true;
  // The wait lasts as long as the splash takes to close, or 0 s without one; kRebuildPause is
  // added to it, so the old level is replaced behind the mask.
  const float closing = SplashScreen::I() ? SplashScreen::I()->TweenMask(0, false) : 0.0f;
  co_await engine::WaitForSeconds(closing);
  co_await engine::WaitForSeconds(kRebuildPause);
  GameStart();
  // Has to follow GameStart, which selects the Play screens and would otherwise replace the menu.
  // m_openedMainMenu limits this to the first rebuild.
  if (openOnMainMenu && !m_openedMainMenu) {
    m_openedMainMenu = true;
    GoToMainMenu();
  }
  coroutineStarted = false;
}

// Clears what the last attempt left, then builds level, player and enemy before Progress moves the
// level on, so its first state finds them in place. The camera is placed last because it needs the
// new player's position.
void M_Game::GameStart() {
  if (SplashScreen* splash = SplashScreen::I()) splash->TweenMask(1, false);
  if (M_Star* stars = M_Star::I()) stars->currentLevelStarCount = 0;
  if (M_References* refs = M_References::I()) {
    StopAndClear(refs->confettiParticle);
    StopAndClear(refs->coinParticle);
  }
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(ScreenSet::Play);
  if (M_Level* levels = M_Level::I()) {
    levels->CreateLevel();
    levels->CreatePlayer();
    levels->CreateEnemy();
  }
  if (M_Input* input = M_Input::I()) input->SetInputStatus(M_Input::InputStatus::Idle);
  if (Level* level = LevelInPlay()) level->Progress();
  M_Camera* cameras = M_Camera::I();
  engine::Camera* camera = cameras ? cameras->mainCamera.Get() : nullptr;
  Player* player = PlayerInPlay();
  // Starts the camera unturned, 13 m back along z: a player at z = 5 puts it at z = -8.
  if (camera && player) {
    camera->transform().SetPositionAndRotation(player->transform().position() - Vector3(0, 0, 1) * kCameraDistance,
                                               Quaternion(1, 0, 0, 0));
  }
  engine::Analytics::Current().GameStart(LevelText());
}

void M_Game::GameRetry() {
  if (coroutineStarted) return;
  StartRoutine(GameStartIE());
  // The rebuild comes only after the routine's waits, so this still reaches the level being left,
  // not the new one.
  if (Level* level = LevelInPlay()) level->canBeCompleted = false;
}

// Raises no level number itself, since GameCompleteIE has already done so. A second tap during a
// rebuild returns early, without a buzz.
void M_Game::GameNextLevel() {
  if (coroutineStarted) return;
  StartRoutine(GameStartIE());
  if (M_Haptic::IsActive()) engine::Haptics::Current().Notify(engine::HapticNotification::Success);
}

void M_Game::GoToMainMenu() {
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(ScreenSet::MainMenu);
}

void M_Game::GameComplete() { StartRoutine(GameCompleteIE()); }

void M_Game::GameFail() {
  StartRoutine(GameFailIE());
  engine::Analytics::Current().GameFinish(false, 0, LevelText(), {});
}

engine::Routine M_Game::GameCompleteIE() {
  // Remembered so that the steps after each wait can tell whether a rebuild has put another level
  // in play meanwhile.
  const engine::Ref<Level> kept = LevelInPlay();
  if (M_Input* input = M_Input::I()) input->SetInputStatus(M_Input::InputStatus::None);
  if (M_References* refs = M_References::I()) Play(refs->confettiParticle);
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactSuccess();
  // A damaged store may already hold the largest number: it stays there rather than overflowing.
  const int completed = M_Level::LevelNumber();
  // Stored before the first wait, so the progress is kept even if the routine ends early:
  // finishing level 7 stores 8 at once.
  M_Level::SetLevelNumber(completed < std::numeric_limits<int>::max() ? completed + 1 : completed);
  co_await engine::WaitForSeconds(1.0f);
  if (!(LevelInPlay() == kept.Get())) co_return;
  // The count is capped before the stars are filled and the money collected: 5 stars taken count
  // as 3.
  if (M_Star* stars = M_Star::I()) stars->currentLevelStarCount = std::min(3, stars->currentLevelStarCount);
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(ScreenSet::Complete);
  if (M_Star* stars = M_Star::I()) stars->FillStars();
  co_await engine::WaitForSeconds(0.75f);
  if (M_Star* stars = M_Star::I()) stars->CollectMoney();
  if (LevelInPlay() == kept.Get()) {
    if (M_References* refs = M_References::I()) Play(refs->coinParticle);
  }
}

// Shows the Failing screens for one second, then Failed. The level number stays as it is, so a
// retry does not advance it.
engine::Routine M_Game::GameFailIE() {
  if (M_Input* input = M_Input::I()) input->SetInputStatus(M_Input::InputStatus::None);
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(ScreenSet::Failing);
  if (M_Haptic* haptic = M_Haptic::I()) haptic->ImpactError();
  co_await engine::WaitForSeconds(1.0f);
  if (M_Menu* menu = M_Menu::I()) menu->ChooseScene(ScreenSet::Failed);
}

void M_Game::HandOpenInvoke(float delay) {
  if (M_Logic::I() && M_Logic::I()->runOnHold) Invoke("HandOpen", delay);
}

void M_Game::HandOpen() {
  Level* level = LevelInPlay();
  // A show scheduled by a release can come due after the level has ended; the hand then stays
  // hidden.
  if (level && level->IsProgression(Level::Progression::LevelEnd)) return;
  if (M_References* refs = M_References::I()) {
    if (engine::GameObject* hand = refs->handScene.Get()) hand->SetActive(true);
  }
}

void M_Game::HandClose() {
  if (Level* level = LevelInPlay()) level->heldOnce = true;
  if (M_References* refs = M_References::I()) {
    if (engine::GameObject* hand = refs->handScene.Get()) hand->SetActive(false);
  }
}

Vector3 M_Game::GetWorldPos(const Vector2& screenPos) {
  engine::Camera* camera = M_Camera::I() ? M_Camera::I()->mainCamera.Get() : nullptr;
  if (!camera) return Vector3(0.0f);
  const auto ray = camera->ScreenPointToRay(screenPos);
  // Follows the ray to the plane y = 0: from a height of 10 with a direction y of -0.5 the factor
  // is 20, and 10 - 20 * 0.5 = 0.
  return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
}

// The 2D ray query would search 2D colliders; the game places none.
engine::GameObject* M_Game::PickObject(const Vector2& screenPos) {
  engine::Camera* camera = M_Camera::I() ? M_Camera::I()->mainCamera.Get() : nullptr;
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  // Gives the object of the collider the ray reports; no camera or no hit gives null.
  if (engine::Physics::Raycast(camera->ScreenPointToRay(screenPos), hit) && hit.collider) {
    return &hit.collider->gameObject();
  }
  return nullptr;
}

}  // namespace game
