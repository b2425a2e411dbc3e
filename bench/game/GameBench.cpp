// The real game scene, headless, held by the bot: one running frame of
// the busiest shipped level (the most objects) with a 25-link chain (compare
// with BM_EngineChainStep/25, one physics step of a bare 25-link chain, in
// the same run), and a whole first level from the scene build to its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "content/scene/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/EngineAssembly.h"
#include "engine/ui/Joystick.h"
#include "game/chain/JoystickController.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"
#include "game/menus/M_Menu.h"
#include "tests/support/AllocationCounter.h"
#include "tools/bot/Autopilot.h"

namespace {

const std::vector<content::LevelDescription>& Levels() {
  static const std::vector<content::LevelDescription> levels =
      content::LoadLevels(SWAYSTACK_SOURCE_DIR "/assets/levels");
  return levels;
}

// The shipped level with the most objects.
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

// The game scene with the bot, as `--autoplay` builds it; `startSize` links
// when given (set before the first level is built, 0.15 s in).
class AutoplayedGame {
 public:
  // `planning` false: the bot only holds the chain upright (its look-ahead
  // searches are the test tool's cost, not the game's).
  explicit AutoplayedGame(int startSize = 0, const content::LevelDescription* level = nullptr, bool planning = true)
      : m_startSize(startSize), m_level(level), m_planning(planning) {}

  // Each build plays the first level again: a completed level moves the stored number on.
  void Build() {
    game::M_Level::SetLevelNumber(0);
    m_run.LoadScene([level = m_level, planning = m_planning] {
      content::GameSceneSettings settings;
      settings.levels = Levels();
      if (level) settings.overrideLevel = *level;
      content::BuildGameScene(settings);
      bot::Autopilot& bot = engine::GameObject::Create("Autopilot").AddComponent<bot::Autopilot>();
      bot.lookAhead = planning;
      bot.goOn = planning;  // without planning the benchmark goes on by itself
    });
    if (m_startSize > 0) game::M_Logic::I()->startSize = m_startSize;
  }

  void Frame() { m_run.Frame(); }

  // What Play does on the main menu, for a run whose bot does not press buttons.
  static void ShowPlay() {
    if (game::M_Menu::Slots()[0] == 0) game::M_Menu::I()->ChooseScene(game::ScreenSet::Play);
  }

  // The level runs, nothing of the chain is lost yet, the finish is not
  // reached and the bot holds the joystick.
  bool Running() const {
    const game::Level* level = CurrentLevel();
    const game::LinkContainer* chain = PlayerChain();
    const game::JoystickController* controller = game::JoystickController::I();
    const engine::Joystick* joystick = controller ? controller->joystick.Get() : nullptr;
    return level && chain && joystick && level->IsProgression(game::Level::Progression::LevelStart_Stage_1) &&
           !level->isSuccess && joystick->isPressed() && (m_startSize == 0 || chain->size == m_startSize);
  }

  bool Ended() const {
    const game::Level* level = CurrentLevel();
    return level && level->IsProgression(game::Level::Progression::LevelEnd);
  }

  double GameTime() { return m_run.engine().time().time; }

 private:
  engine::EngineAssembly m_run{engine::AssemblySettings::Headless()};
  int m_startSize;
  const content::LevelDescription* m_level;
  bool m_planning;
};

// The busiest level's road runs about 25 s before the finish; the measured
// stretch of each build ends well before it. A frame that holds a cut ends
// the stretch (counted in cut_frames) and the level is built again.
constexpr int kSettleFrames = 60;       // after the press: the chain and the bot settle
constexpr int kRunningFrames = 1200;    // then measured, 10 s of running
constexpr int kLongestStartFrames = 600;

// Out of line so a profile can tell the measured frames from the rebuilds.
[[gnu::noinline]] void MeasuredFrame(AutoplayedGame& game) {
  game.Frame();
  benchmark::ClobberMemory();  // not a tail call: the frame stays under this name
}

void BM_GameFrame(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  const bool planning = state.range(1) != 0;
  const content::LevelDescription& level = BusiestLevel();
  AutoplayedGame game(links, &level, planning);
  std::uint64_t measuredAllocations = 0;
  std::int64_t cutFrames = 0, restarts = 0;
  // Builds the scene again and runs it into steady running; false when it never gets there.
  auto restart = [&] {
    game.Build();
    for (int i = 0; i < kLongestStartFrames && !game.Running(); ++i) {
      AutoplayedGame::ShowPlay();
      game.Frame();
    }
    for (int i = 0; i < kSettleFrames; ++i) game.Frame();
    ++restarts;
    return game.Running();
  };
  if (!restart()) {
    state.SkipWithError("the level never reached steady running");
    return;
  }
  int left = kRunningFrames;
  std::uint64_t allocationsAtStart = test_support::AllocationCount();
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      measuredAllocations += test_support::AllocationCount() - allocationsAtStart;
      if (!restart()) {
        state.ResumeTiming();
        state.SkipWithError("the level never reached steady running");
        break;
      }
      left = kRunningFrames;
      allocationsAtStart = test_support::AllocationCount();
      state.ResumeTiming();
    }
    MeasuredFrame(game);
    --left;
    if (!game.Running()) {  // a cut or the level's end: should never be measured
      ++cutFrames;
      left = 0;
    }
  }
  measuredAllocations += test_support::AllocationCount() - allocationsAtStart;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(measuredAllocations) / frames;
  state.counters["cut_frames"] = static_cast<double>(cutFrames);
  state.counters["restarts"] = static_cast<double>(restarts);
  state.counters["objects"] = static_cast<double>(level.objects.size());
  state.SetLabel(level.name);
}
// bot:0 is the game's own frame (the bot only holds the chain upright, as a
// player's thumb would); bot:1 adds the bot's look-ahead, a test tool's cost.
BENCHMARK(BM_GameFrame)->Args({25, 0})->Args({25, 1})->ArgNames({"links", "bot"})->Unit(benchmark::kMicrosecond);

// A whole first level as `--autoplay` plays it (the chain's own start
// size), from the scene build to its end; times_real_time is game seconds
// per wall second.
constexpr int kLongestLevelFrames = 120 * 120;

void BM_HeadlessLevel(benchmark::State& state) {
  AutoplayedGame game;
  double gameSeconds = 0.0, wallSeconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.Build();
    const double builtAt = game.GameTime();
    int frame = 0;
    for (; frame < kLongestLevelFrames && !game.Ended(); ++frame) game.Frame();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += game.GameTime() - builtAt;
    frames += frame;
    if (!game.Ended()) {
      state.SkipWithError("the level did not end");
      break;
    }
  }
  const auto levels = static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["game_seconds"] = gameSeconds / levels;
  state.counters["frames"] = static_cast<double>(frames) / levels;
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond);

}  // namespace
