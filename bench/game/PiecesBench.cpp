// The cost of a game frame as cut-off pieces pile up: the first level's
// chain at 25 links is cut, grown back and cut again until the pieces hold
// N links in all.
//  - BM_FallingPieces/N: frames measured while those pieces fall and slide.
//    Compare the Args with each other: the cost per piece link should stay
//    the same from 10 to 50 links (linear growth).
//  - BM_RestingPieces/N: the player stops a second after the cuts and the
//    pieces come to rest on the road behind it; frames measured once they
//    lie still. The difference from /0 is what resting links cost (a frame
//    at 120 per second holds 5 physics steps in 12).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/game/GameRun.h"
#include "content/scene/GameScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/EngineAssembly.h"
#include "engine/spline/PathFollower.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/M_Logic.h"

namespace {

constexpr int kChainLinks = 25;
constexpr int kLinksPerCut = 10;
constexpr int kStartFrames = 120;     // the first level is built 0.15 s in; then it runs
constexpr int kMeasuredFrames = 120;  // one second of falling pieces per set-up
constexpr int kRestFrames = 120 * 8;  // long enough for every piece to come to rest

// Builds the scene, runs into the level and cuts pieces holding `pieceLinks`
// links off the chain, a cut every few frames. False when the chain is missing.
bool SetUp(engine::EngineAssembly& run, int pieceLinks) {
  game::M_Level::SetLevelNumber(0);
  run.LoadScene([] {
    content::GameSceneSettings settings;
    settings.levels = bench_game::Levels();
    content::BuildGameScene(settings);
  });
  game::M_Logic::I()->startSize = kChainLinks;
  for (int i = 0; i < kStartFrames; ++i) run.Frame();
  for (int cut = 0; cut < pieceLinks;) {
    game::LinkContainer* chain = bench_game::PlayerChain();
    if (!chain || chain->size != kChainLinks) return false;
    const int links = std::min(kLinksPerCut, pieceLinks - cut);
    chain->LoseRestPartsFrom(*chain->links[static_cast<std::size_t>(kChainLinks - links)]);
    cut += links;
    for (int i = 0; i < 4; ++i) run.Frame();
    if (game::LinkContainer* grown = bench_game::PlayerChain()) grown->AddPart(links);
    for (int i = 0; i < 4; ++i) run.Frame();
  }
  return true;
}

void BM_FallingPieces(benchmark::State& state) {
  const int pieceLinks = static_cast<int>(state.range(0));
  engine::EngineAssembly run{engine::AssemblySettings::Headless()};
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      const bool ready = SetUp(run, pieceLinks);
      state.ResumeTiming();
      if (!ready) {
        state.SkipWithError("the chain was not there to cut");
        break;
      }
      left = kMeasuredFrames;
    }
    run.Frame();
    --left;
  }
  state.counters["piece_links"] = pieceLinks;
}
BENCHMARK(BM_FallingPieces)->DenseRange(0, 50, 10)->Unit(benchmark::kMicrosecond);

// The player runs on for a second after the cuts and stops, so the pieces
// come to rest a few metres behind it, in view (not against its chain,
// which would keep them awake).
constexpr int kRunOnFrames = 120;

bool SetUpResting(engine::EngineAssembly& run, int pieceLinks) {
  if (!SetUp(run, pieceLinks)) return false;
  for (int i = 0; i < kRunOnFrames; ++i) run.Frame();
  game::M_Level* levels = game::M_Level::I();
  game::Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  engine::PathFollower* follower = player ? player->pathFollower.Get() : nullptr;
  if (!follower) return false;
  follower->SetEnabled(false);
  for (int i = 0; i < kRestFrames; ++i) run.Frame();
  return true;
}

// The links of cut-off pieces in the level that are asleep.
int AsleepPieceLinks() {
  game::Level* level = bench_game::CurrentLevel();
  if (!level) return 0;
  int asleep = 0;
  for (const game::LinkContainer* piece : level->GetComponentsInChildren<game::LinkContainer>(false)) {
    if (piece->player) continue;
    for (int i = 0; i < piece->size; ++i) {
      const engine::Rigidbody* body = piece->links[static_cast<std::size_t>(i)]->rb.Get();
      asleep += body && body->IsSleeping() ? 1 : 0;
    }
  }
  return asleep;
}

void BM_RestingPieces(benchmark::State& state) {
  const int pieceLinks = static_cast<int>(state.range(0));
  engine::EngineAssembly run{engine::AssemblySettings::Headless()};
  if (!SetUpResting(run, pieceLinks)) {
    state.SkipWithError("the chain was not there to cut");
    return;
  }
  for (auto _ : state) run.Frame();
  state.counters["piece_links"] = pieceLinks;
  state.counters["asleep"] = AsleepPieceLinks();
}
BENCHMARK(BM_RestingPieces)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
