// One physics step of the game's chain through the whole engine: a frame of
// 0.02 s holds exactly one fixed step, so each iteration is the components'
// FixedUpdate (the bender rewriting every joint's target) and Update (the
// follower moving the base along the road), the transforms taken in, the
// articulated solve, the links handed to Bullet as kinematic bodies, Bullet's
// step (broadphase, triggers and contacts included), the poses written back
// and the contact scan. Compare with BM_ChainSolverCore/N (the solver alone)
// and BM_StockIterativeChainStep/N (Bullet's own joints) in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/runtime/EngineAssembly.h"
#include "tests/engine/physics/ChainScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

// 50 frames per second: one physics step a frame.
engine::AssemblySettings OneStepAFrame() {
  engine::AssemblySettings s;
  s.targetFrameRate = 50;
  return s;
}

struct ChainBench {
  explicit ChainBench(int links) {
    chain_scene::ChainSceneSettings settings;
    settings.links = links;
    settings.road = chain_scene::WindingRoad(5, 20000.0f);
    chain = std::make_unique<chain_scene::ChainScene>(settings);
  }
  void Frame(double t) {
    chain->SetInput({static_cast<float>(std::sin(0.9 * t)), static_cast<float>(std::cos(0.6 * t))});
    run.engine().Frame(0.02);
  }
  engine::EngineAssembly run{OneStepAFrame()};
  std::unique_ptr<chain_scene::ChainScene> chain;
};

void BM_EngineChainStep(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  ChainBench bench(links);
  double t = 0.0;
  for (int i = 0; i < 100; ++i) bench.Frame(t += 0.02);  // past Start, the first build and compaction
  const std::uint64_t allocations = test_support::AllocationCount();
  for (auto _ : state) bench.Frame(t += 0.02);
  const auto steps = static_cast<double>(state.iterations());
  state.counters["per_link"] =
      benchmark::Counter(steps * links, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(test_support::AllocationCount() - allocations) / steps;
}
BENCHMARK(BM_EngineChainStep)->Arg(5)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
