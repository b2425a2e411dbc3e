#pragma once
// What the game benchmarks share: the shipped levels, the busiest of them,
// the game scene as `--autoplay` builds it, and a bot whose own time is
// kept apart (its look ahead is a test tool's cost, not the game's).
#include <chrono>
#include <cstdint>
#include <vector>

#include "content/levels/LevelDescription.h"
#include "engine/runtime/EngineAssembly.h"
#include "tools/bot/Autopilot.h"

namespace game {
class Level;
class LinkContainer;
}  // namespace game

namespace bench_game {

const std::vector<content::LevelDescription>& Levels();
// The shipped level with the most objects.
const content::LevelDescription& BusiestLevel();
game::Level* CurrentLevel();
game::LinkContainer* PlayerChain();

// The bot, with the time its LateUpdate takes added up.
class TimedAutopilot : public bot::Autopilot {
 public:
  void LateUpdate() override;
  std::chrono::nanoseconds spent{0};
};

// The game scene with the bot, as `--autoplay` builds it; `startSize` links
// when given (set before the first level is built, 0.15 s in).
class AutoplayedGame {
 public:
  // `planning` false: the bot only holds the chain upright (and the run
  // goes on through the menu by itself, ShowPlay).
  explicit AutoplayedGame(int startSize = 0, const content::LevelDescription* level = nullptr, bool planning = true)
      : m_startSize(startSize), m_level(level), m_planning(planning) {}

  // Each build plays the first level again: a completed level moves the stored number on.
  void Build();
  void Frame() { m_run.Frame(); }
  // Frames until the level runs with the bot's finger on the joystick (at
  // most `longest`); then `settle` more. False when it never got there.
  bool RunIntoPlay(int longest, int settle);

  // What Play does on the main menu, for a run whose bot does not press buttons.
  static void ShowPlay();

  // The level runs, nothing of the chain is lost yet, the finish is not
  // reached and the bot holds the joystick.
  bool Running() const;
  bool Playing() const;  // the level's play stage (cuts and all)
  bool Ended() const;

  double GameTime() { return m_run.engine().time().time; }
  // Nanoseconds the bot has spent since the last Build.
  std::int64_t BotNanoseconds() const;

 private:
  engine::EngineAssembly m_run{engine::AssemblySettings::Headless()};
  int m_startSize;
  const content::LevelDescription* m_level;
  bool m_planning;
  TimedAutopilot* m_bot = nullptr;
};

// Seconds since `start`.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench_game
