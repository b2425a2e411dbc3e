// The real game scene, headless, held by the bot, on the busiest shipped
// level (the most objects); compare with BM_EngineChainStep/25 (one physics
// step of a bare 25-link chain) in the same run:
//  - BM_GameFrame: one running frame with a 25-link chain. Frames that hold
//    a cut (or the level's end) are left out of its time and reported apart
//    (cut_frames, cut_frame_us, cut_frame_max_us); bot_us is the bot's own
//    share of a measured frame, already taken out of its time.
//  - BM_CutFrame: one frame that holds a cut of a 25-link chain, and the
//    frame of the next physics step (which takes the falling piece in), each
//    measured alone.
//  - BM_LevelFrames: every frame of the busiest level's play, from its start
//    to its end, cuts and stairs included, the bot's time taken out: p50, p99
//    and max as counters (µs).
//  - BM_HeadlessLevel: a whole first level from the scene build to its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/game/GameRun.h"
#include "engine/core/GameObject.h"
#include "game/chain/LinkContainer.h"
#include "game/base/Level.h"
#include "tests/support/AllocationCounter.h"

namespace {

using bench_game::AutoplayedGame;
using Clock = std::chrono::steady_clock;

// The busiest level's road runs about 25 s before the finish; the measured
// stretch of each build ends well before it, or at a frame that holds a cut.
constexpr int kSettleFrames = 60;       // after the press: the chain and the bot settle
constexpr int kRunningFrames = 1200;    // then measured, 10 s of running
constexpr int kLongestStartFrames = 600;

// Out of line so a profile can tell the measured frames from the rebuilds.
[[gnu::noinline]] void MeasuredFrame(AutoplayedGame& game) {
  game.Frame();
  benchmark::ClobberMemory();  // not a tail call: the frame stays under this name
}

// One frame's wall time and the bot's part of it, in seconds.
struct FrameTime {
  double whole = 0.0;
  double bot = 0.0;
  double game() const { return std::max(0.0, whole - bot); }
};

FrameTime TimedFrame(AutoplayedGame& game) {
  const std::int64_t botBefore = game.BotNanoseconds();
  const auto start = Clock::now();
  MeasuredFrame(game);
  FrameTime t;
  t.whole = bench_game::SecondsSince(start);
  t.bot = static_cast<double>(std::max<std::int64_t>(0, game.BotNanoseconds() - botBefore)) * 1e-9;
  return t;
}

void BM_GameFrame(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  const bool planning = state.range(1) != 0;
  const content::LevelDescription& level = bench_game::BusiestLevel();
  AutoplayedGame game(links, &level, planning);
  std::uint64_t steadyAllocations = 0;
  std::int64_t cutFrames = 0, restarts = 0;
  double botSeconds = 0.0, cutSeconds = 0.0, cutMax = 0.0;
  auto restart = [&] {
    game.Build();
    ++restarts;
    return game.RunIntoPlay(kLongestStartFrames, kSettleFrames);
  };
  int left = 0;
  for (auto _ : state) {
    // Frames until one runs steadily from start to end: that one is the iteration.
    for (;;) {
      if (left == 0) {
        if (!restart()) break;
        left = kRunningFrames;
      }
      const std::uint64_t allocationsBefore = test_support::AllocationCount();
      const FrameTime t = TimedFrame(game);
      const std::uint64_t allocations = test_support::AllocationCount() - allocationsBefore;
      --left;
      if (game.Running()) {
        state.SetIterationTime(t.game());
        botSeconds += t.bot;
        steadyAllocations += allocations;
        break;
      }
      ++cutFrames;  // a cut or the level's end: reported apart
      cutSeconds += t.game();
      cutMax = std::max(cutMax, t.game());
      left = 0;
    }
    if (left == 0 && !game.Running()) {
      state.SkipWithError("the level never reached steady running");
      break;
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations) / frames;
  state.counters["bot_us"] = 1e6 * botSeconds / frames;
  state.counters["cut_frames"] = static_cast<double>(cutFrames);
  state.counters["cut_frame_us"] = cutFrames > 0 ? 1e6 * cutSeconds / static_cast<double>(cutFrames) : 0.0;
  state.counters["cut_frame_max_us"] = 1e6 * cutMax;
  state.counters["restarts"] = static_cast<double>(restarts);
  state.counters["objects"] = static_cast<double>(level.objects.size());
  state.SetLabel(level.name);
}
// bot:0 is the game's own frame (the bot only holds the chain upright, as a
// player's thumb would); bot:1 plans with the bot's look ahead (its time,
// bot_us, is taken out of the frame's).
BENCHMARK(BM_GameFrame)
    ->Args({25, 0})
    ->Args({25, 1})
    ->ArgNames({"links", "bot"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// --- One frame that holds a cut ---

enum class CutKind { Around, Rest, Below };

// Cuts the player's chain at the end of a frame that took a physics step,
// as a blocker (Around: the struck link and two on each side), a bullet
// (Rest: the struck link and all above) or a stair (Below: the base) would
// in that step's contacts; the piece goes into the physics world at the next
// step, two or three frames later.
class Cutter : public engine::Component {
 public:
  CutKind kind = CutKind::Around;
  bool armed = false;
  bool cut = false;      // in this frame
  bool stepped = false;       // a physics step since the last LateUpdate
  bool frameStepped = false;  // the last frame took one
  int lost = 0;          // links the last cut took

  void FixedUpdate() override { stepped = true; }
  void Update() override { cut = false; }
  void LateUpdate() override {
    frameStepped = stepped;
    stepped = false;
    const bool now = armed && frameStepped;
    if (!now) return;
    armed = false;
    game::LinkContainer* chain = bench_game::PlayerChain();
    if (!chain) return;
    const int before = chain->size;
    auto link = [chain](int i) -> game::Link& { return *chain->links[static_cast<std::size_t>(i)]; };
    switch (kind) {
      case CutKind::Around: chain->LosePartsAround(link(before / 2)); break;
      case CutKind::Rest: chain->LoseRestPartsFrom(link(before - 10)); break;
      case CutKind::Below: chain->LosePartsBelow(link(1), false); break;
    }
    lost = before - chain->size;
    cut = true;
  }
};

constexpr int kCutLinks = 25;
constexpr int kCutsPerBuild = 6;      // a stair's cut destroys a base link each time
constexpr int kCutSettleFrames = 60;  // between cuts: the piece falls, the chain grows back

// frame 0: the frame that holds the cut; frame 1: the frame of the next
// physics step, which takes the piece in.
void BM_CutFrame(benchmark::State& state) {
  const auto kind = static_cast<CutKind>(state.range(0));
  const bool nextStep = state.range(1) != 0;
  AutoplayedGame game(kCutLinks, &bench_game::BusiestLevel(), false);
  Cutter* cutter = nullptr;
  int cutsLeft = 0;
  std::uint64_t allocations = 0;
  double lost = 0.0;
  for (auto _ : state) {
    if (cutsLeft == 0) {
      game.Build();
      if (!game.RunIntoPlay(kLongestStartFrames, kSettleFrames)) {
        state.SkipWithError("the level never reached steady running");
        break;
      }
      cutter = &engine::GameObject::Create("Cutter").AddComponent<Cutter>();
      cutter->kind = kind;
      cutsLeft = kCutsPerBuild;
    }
    cutter->armed = true;
    // Frames without a physics step come and go before the cut's, and
    // between the cut and the next step.
    bool measured = false;
    for (int i = 0, stepsAfterCut = -1; i < 8 && !measured; ++i) {
      const std::uint64_t allocationsBefore = test_support::AllocationCount();
      const FrameTime t = TimedFrame(game);
      if (cutter->cut) stepsAfterCut = 0;
      else if (stepsAfterCut >= 0 && cutter->frameStepped) ++stepsAfterCut;
      if ((!nextStep && cutter->cut) || (nextStep && stepsAfterCut == 1)) {
        state.SetIterationTime(t.game());
        allocations += test_support::AllocationCount() - allocationsBefore;
        measured = true;
      }
    }
    if (!measured) {
      state.SkipWithError("no physics step came to cut in");
      break;
    }
    lost += cutter->lost;
    --cutsLeft;
    for (int i = 0; i < kCutSettleFrames; ++i) game.Frame();
    if (game::LinkContainer* chain = bench_game::PlayerChain(); chain && chain->size < kCutLinks) {
      chain->AddPart(kCutLinks - chain->size);
    }
    for (int i = 0; i < kCutSettleFrames; ++i) game.Frame();
    if (!game.Running()) cutsLeft = 0;
  }
  const auto cuts = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / cuts;
  state.counters["links_lost"] = lost / cuts;
}
BENCHMARK(BM_CutFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"around_rest_below", "next_step"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// --- Every frame of the busiest level ---

constexpr int kLongestLevelFrames = 120 * 120;

double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

void BM_LevelFrames(benchmark::State& state) {
  const content::LevelDescription& level = bench_game::BusiestLevel();
  AutoplayedGame game(0, &level, true);
  std::vector<double> times;
  double p50 = 0.0, p99 = 0.0, most = 0.0, frames = 0.0, botShare = 0.0;
  for (auto _ : state) {
    game.Build();
    times.clear();
    double bot = 0.0;
    int frame = 0;
    for (; frame < kLongestLevelFrames && !game.Playing(); ++frame) game.Frame();
    for (; frame < kLongestLevelFrames && !game.Ended(); ++frame) {
      const FrameTime t = TimedFrame(game);
      times.push_back(t.game());
      bot += t.bot;
    }
    if (!game.Ended()) {
      state.SkipWithError("the level did not end");
      break;
    }
    double total = 0.0;
    for (double t : times) total += t;
    state.SetIterationTime(total);
    std::sort(times.begin(), times.end());
    p50 += Percentile(times, 0.50);
    p99 += Percentile(times, 0.99);
    most += times.back();
    frames += static_cast<double>(times.size());
    botShare += bot / static_cast<double>(times.size());
  }
  const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["p50_us"] = 1e6 * p50 / runs;
  state.counters["p99_us"] = 1e6 * p99 / runs;
  state.counters["max_us"] = 1e6 * most / runs;
  state.counters["frames"] = frames / runs;
  state.counters["bot_us"] = 1e6 * botShare / runs;
  state.SetLabel(level.name);
}
BENCHMARK(BM_LevelFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// --- A whole first level ---

// As `--autoplay` plays it (the chain's own start size), from the scene
// build to its end; times_real_time is game seconds per wall second.
void BM_HeadlessLevel(benchmark::State& state) {
  AutoplayedGame game;
  double gameSeconds = 0.0, wallSeconds = 0.0, botSeconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    game.Build();
    const double builtAt = game.GameTime();
    int frame = 0;
    for (; frame < kLongestLevelFrames && !game.Ended(); ++frame) game.Frame();
    wallSeconds += bench_game::SecondsSince(start);
    botSeconds += static_cast<double>(game.BotNanoseconds()) * 1e-9;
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
  state.counters["bot_ms"] = 1e3 * botSeconds / levels;
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond);

}  // namespace
