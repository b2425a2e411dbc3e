/*
 * Steps a level through its states: Start makes the first step from None to Initialization, and
 * each Progress call before LevelEnd moves one state on, publishes it and then runs its entry
 * work. Leaving Initialization or LevelStart_Stage_1 takes another Progress call, while LevelReady
 * moves on by itself.
 */
#include "game/base/Level.h"

#include "engine/core/Log.h"
#include "game/base/GameContext.h"
#include "game/base/GameEvents.h"
#include "game/base/M_Level.h"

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
  if (M_Level* levels = M_Level::I()) levels->CurrentLevel = this;
  // ProgressDelayed invokes this method by its name, so it is registered here first.
  ENGINE_INVOKABLE(Progress);
}

void Level::Start() { Progress(); }

void Level::Progress() {
  if (progression == Progression::LevelEnd) {
    engine::Log("No further progression.");
    return;
  }
  progression = static_cast<Progression>(static_cast<std::int32_t>(progression) + 1);
  engine::Log(std::string("Current progression: ") + ProgressionName(progression));
  GameEvents::Publish(ProgressionEntered{progression});
  Enter(progression);
}

void Level::ProgressDelayed(float delay) { Invoke("Progress", delay); }

// What each state does beyond its own flags is the flow's (it sits above
// the chain and the screens); a level without a flow only counts its states.
void Level::Enter(Progression state) {
  LevelFlow* flow = CurrentFlow();
  switch (state) {
    case Progression::Initialization:
      if (flow) flow->OnInitialization(*this);
      break;
    case Progression::LevelReady:
      if (flow) flow->OnLevelReady(*this);
      // Steps on within the same call, so one Progress from Initialization enters 2 and then 3,
      // and both events are published.
      Progress();
      break;
    case Progression::LevelStart_Stage_1: canBeCompleted = true; break;
    case Progression::LevelEnd:
      if (canBeCompleted && flow) flow->OnLevelEnd(*this);
      break;
    case Progression::None: break;
  }
}

}  // namespace game
