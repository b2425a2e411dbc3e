// The cost of a game frame as cut-off pieces pile up: the first level's
// chain at 25 links is cut, grown back and cut again until the pieces hold
// N links in all, then frames are measured while those pieces fall and
// slide. Compare the Args with each other: the cost per piece link should
// stay the same from 10 to 50 links (linear growth).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "content/scene/GameScene.h"
#include "engine/runtime/EngineAssembly.h"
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

const std::vector<content::LevelDescription>& Levels() {
  static const std::vector<content::LevelDescription> levels =
      content::LoadLevels(SWAYSTACK_SOURCE_DIR "/assets/levels");
  return levels;
}

game::LinkContainer* PlayerChain() {
  game::M_Level* levels = game::M_Level::I();
  game::Player* player = levels ? levels->CurrentPlayer.Get() : nullptr;
  return player ? player->linkContainer.Get() : nullptr;
}

// Builds the scene, runs into the level and cuts pieces holding `pieceLinks`
// links off the chain, a cut every few frames. False when the chain is missing.
bool SetUp(engine::EngineAssembly& run, int pieceLinks) {
  game::M_Level::SetLevelNumber(0);
  run.LoadScene([] {
    content::GameSceneSettings settings;
    settings.levels = Levels();
    content::BuildGameScene(settings);
  });
  game::M_Logic::I()->startSize = kChainLinks;
  for (int i = 0; i < kStartFrames; ++i) run.Frame();
  for (int cut = 0; cut < pieceLinks;) {
    game::LinkContainer* chain = PlayerChain();
    if (!chain || chain->size != kChainLinks) return false;
    const int links = std::min(kLinksPerCut, pieceLinks - cut);
    chain->LoseRestPartsFrom(*chain->links[static_cast<std::size_t>(kChainLinks - links)]);
    cut += links;
    for (int i = 0; i < 4; ++i) run.Frame();
    if (game::LinkContainer* grown = PlayerChain()) grown->AddPart(links);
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

}  // namespace
