/*
 * Moves a level through its states one step at a time: Progress advances, reports the new state
 * and runs its entry action, which may advance again. Two calls carry a new level from None into
 * play, because LevelReady passes straight on to LevelStart_Stage_1. Entering LevelEnd closes the
 * controls and hands the result to M_Game, provided canBeCompleted is still set.
 */
#include "game/core/Level.h"

#include "engine/core/Log.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/core/GameEvents.h"
#include "game/core/M_Game.h"
#include "game/core/M_Level.h"

namespace game {

const char* Level::ProgressionName(Progression p) {
  switch (p) {
    case Progression::None: return "None";
    case Progression::Initialization: return "Initialization";
    case Progression::LevelReady: return "LevelReady";
    case Progression::LevelStart_Stage_1: return "LevelStart_Stage_1";
    case Progression::LevelEnd: return "LevelEnd";
  }
  return "?";
}

void Level::Awake() {
  M_Level::I()->CurrentLevel = this;
  // Makes Progress callable by name, which the Invoke in ProgressDelayed relies on.
  ENGINE_INVOKABLE(Progress);
}

void Level::Start() { Progress(); }

void Level::Progress() {
  if (progression == Progression::LevelEnd) {
    engine::Log("No further progression.");
    return;
  }
  // Adding 1 relies on the enumerators being consecutive; the check above keeps the value from
  // passing LevelEnd.
  progression = static_cast<Progression>(static_cast<std::int32_t>(progression) + 1);
  engine::Log(std::string("Current progression: ") + ProgressionName(progression));
  // Reported before Enter, so when LevelReady advances again its event still precedes that of
  // LevelStart_Stage_1.
  if (GameEvents::Listening()) GameEvents::Emit("progression", {{"state", std::string(ProgressionName(progression))}});
  Enter(progression);
}

void Level::ProgressDelayed(float delay) { Invoke("Progress", delay); }

void Level::Enter(Progression state) {
  switch (state) {
    case Progression::Initialization: EnterInitialization(); break;
    case Progression::LevelReady:
      M_Game::I()->HandOpen();
      Progress();
      break;
    case Progression::LevelStart_Stage_1: canBeCompleted = true; break;
    case Progression::LevelEnd: EnterLevelEnd(); break;
    case Progression::None: break;
  }
}

// The joystick is shown and reset, and waits for the first touch.
void Level::EnterInitialization() {
  JoystickController* controller = JoystickController::I();
  if (!controller) return;
  controller->gameObject().SetActive(true);
  engine::Joystick* joystick = controller->joystick.Get();
  if (!joystick) return;
  joystick->Press();
  joystick->Release();
  if (engine::GameObject* background = joystick->backgroundObject()) background->SetActive(false);
}

void Level::EnterLevelEnd() {
  // GameRetry clears this flag on the level about to be replaced, so a finish during the splash
  // starts no end sequence.
  if (!canBeCompleted) return;
  if (JoystickController* controller = JoystickController::I()) {
    // Released before the controller is switched off, so a finger still down does not leave the
    // joystick pressed.
    if (engine::Joystick* joystick = controller->joystick.Get()) joystick->Release();
    controller->gameObject().SetActive(false);
  }
  M_Level& levels = *M_Level::I();
  for (Player* player : {levels.CurrentPlayer.Get(), levels.CurrentEnemy.Get()}) {
    if (player && player->linkContainer) player->linkContainer->springRotation = {0.0f, 0.0f};
  }
  if (GameEvents::Listening()) {
    Player* player = levels.CurrentPlayer.Get();
    // With no player or no chain the report says 0 links.
    const long long left = player && player->linkContainer ? player->linkContainer->size : 0;
    GameEvents::Emit("level_end", {{"result", std::string(isSuccess ? "completed" : "failed")}, {"links", left}});
  }
  if (isSuccess) {
    M_Game::I()->GameComplete();
  } else {
    M_Game::I()->GameFail();
  }
}

}  // namespace game
