/*
 * Drives the game scene without a window and reads its state for the benchmarks. Build loads the
 * scene and adds the bot, RunIntoPlay then steps frames until Running holds, and the caller goes
 * on with Frame. The level and chain are looked up afresh through the game's singletons on each
 * query, while the bot's pointer is kept from one Build to the next. Build has to come first,
 * because ShowPlay uses the menu without a null check.
 */
#include "bench/game/GameRun.h"

#include <algorithm>

#include "content/scene/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/menus/M_Menu.h"

namespace bench_game {

const std::vector<content::LevelDescription>& Levels() {
  static const std::vector<content::LevelDescription> levels =
      content::LoadLevels(SWAYSTACK_SOURCE_DIR "/assets/levels");
  return levels;
}

// Needs at least one level, as the result is dereferenced unchecked; on a tie the earliest level
// wins.
const content::LevelDescription& BusiestLevel() {
  const std::vector<content::LevelDescription>& levels = Levels();
  return *std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
    return a.objects.size() < b.objects.size();
  });
}

game::Level* CurrentLevel() {
  game::M_Level* levels = game::M_Level::I();
  return levels ? levels->CurrentLevel.Get() : nullptr;
}

game::LinkContainer* PlayerChain() {
  game::M_Level* levels = game::M_Level::I();
  game::Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  return player ? player->linkContainer.Get() : nullptr;
}

void TimedAutopilot::LateUpdate() {
  const auto start = std::chrono::steady_clock::now();
  Autopilot::LateUpdate();
  spent += std::chrono::steady_clock::now() - start;
}

void AutoplayedGame::Build() {
  game::M_Level::SetLevelNumber(0);
  m_run.LoadScene([this] {
    content::GameSceneSettings settings;
    settings.levels = Levels();
    if (m_level) settings.overrideLevel = *m_level;
    content::BuildGameScene(settings);
    m_bot = &engine::GameObject::Create("Autopilot").AddComponent<TimedAutopilot>();
    m_bot->lookAhead = m_planning;
    m_bot->goOn = m_planning;  // without planning the benchmark goes on by itself
  });
  // Written after LoadScene, once the scene's M_Logic exists; 0 keeps the scene's own size.
  if (m_startSize > 0) game::M_Logic::I()->startSize = m_startSize;
}

// With longest 600 and settle 60 this steps at most 660 frames. The settle frames run even after a
// timeout, and Running is asked again after them, so a run that ends while settling also gives
// false.
bool AutoplayedGame::RunIntoPlay(int longest, int settle) {
  for (int i = 0; i < longest && !Running(); ++i) {
    ShowPlay();
    Frame();
  }
  for (int i = 0; i < settle; ++i) Frame();
  return Running();
}

void AutoplayedGame::ShowPlay() {
  if (game::M_Menu::Slots()[0] == 0) game::M_Menu::I()->ChooseScene(game::ScreenSet::Play);
}

bool AutoplayedGame::Playing() const {
  const game::Level* level = CurrentLevel();
  return level && level->IsProgression(game::Level::Progression::LevelStart_Stage_1);
}

// Playing comes first in the test because it rules out a null level before isSuccess is read. With
// a start size of 25, a chain of 24 or 26 links gives false; with 0 any size passes.
bool AutoplayedGame::Running() const {
  const game::Level* level = CurrentLevel();
  const game::LinkContainer* chain = PlayerChain();
  const game::JoystickController* controller = game::JoystickController::I();
  const engine::Joystick* joystick = controller ? controller->joystick.Get() : nullptr;
  return Playing() && chain && joystick && !level->isSuccess && joystick->isPressed() &&
         (m_startSize == 0 || chain->size == m_startSize);
}

bool AutoplayedGame::Ended() const {
  const game::Level* level = CurrentLevel();
  return level && level->IsProgression(game::Level::Progression::LevelEnd);
}

std::int64_t AutoplayedGame::BotNanoseconds() const { return m_bot ? m_bot->spent.count() : 0; }

}  // namespace bench_game
