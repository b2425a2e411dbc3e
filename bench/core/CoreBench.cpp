// The frame loop's own cost: dispatching the three update phases over many
// components, against the floor of the same number of plain virtual calls.
// The engine is the whole assembly (physics, input, UI events, tweens), as
// every run has it, so the systems' own per-frame cost is in the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/core/PlainTicker.h"
#include "engine/core/Engine.h"
#include "engine/runtime/EngineAssembly.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Ticker : engine::Component {
  int ticks = 0;
  void FixedUpdate() override { ++ticks; }
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
};

// A frame at 50 fps holds exactly one fixed step, so each frame makes three
// calls per component, like the baseline.
void BM_FrameDispatch(benchmark::State& state) {
  engine::AssemblySettings settings;
  settings.targetFrameRate = 50;
  engine::EngineAssembly run(settings);
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("o").AddComponent<Ticker>();
  run.RunFrames(10);  // past Start and the first compaction
  const std::uint64_t allocsBefore = test_support::AllocationCount();
  for (auto _ : state) run.Frame();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(test_support::AllocationCount() - allocsBefore) / frames;
  state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000);

void BM_VirtualCallBaseline(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) objects.push_back(MakePlainTicker());
  for (auto _ : state) {
    for (auto& o : objects) o->FixedUpdate();
    for (auto& o : objects) o->Update();
    for (auto& o : objects) o->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(BM_VirtualCallBaseline)->Arg(1000);

struct Waiter : engine::Component {
  engine::Routine WaitLong() {
    for (;;) co_await engine::WaitForSeconds(1e6f);
  }
};

// One frame's advance of the scheduler with many routines waiting, none due:
// the due queue must not walk them all.
void BM_RoutinesWaiting(benchmark::State& state) {
  engine::EngineAssembly run;
  engine::Engine& engine = run.engine();
  auto& owner = engine::GameObject::Create("owner").AddComponent<Waiter>();
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) owner.StartRoutine(owner.WaitLong());
  std::uint64_t frame = 10;
  double now = 1.0;
  for (auto _ : state) {
    engine.scheduler().RunDue(now, ++frame);
    now += 1.0 / 120.0;
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["routines"] = static_cast<double>(engine.scheduler().runningRoutines());
}
BENCHMARK(BM_RoutinesWaiting)->Arg(10000);

// The same with every routine due each frame (each waits one frame).
struct Stepper : engine::Component {
  engine::Routine EveryFrame() {
    for (;;) co_await engine::NextFrame();
  }
};
void BM_RoutinesResuming(benchmark::State& state) {
  engine::EngineAssembly run;
  engine::Engine& engine = run.engine();
  auto& owner = engine::GameObject::Create("owner").AddComponent<Stepper>();
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) owner.StartRoutine(owner.EveryFrame());
  std::uint64_t frame = 10;
  double now = 1.0;
  for (int warm = 0; warm < 4; ++warm) {  // let the due queue reach its working size
    now += 1.0 / 120.0;
    engine.scheduler().RunDue(now, ++frame);
  }
  const std::uint64_t allocsBefore = test_support::AllocationCount();
  for (auto _ : state) {
    now += 1.0 / 120.0;
    engine.scheduler().SetClock(now, ++frame);
    engine.scheduler().RunDue(now, frame);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["allocs_per_frame"] =
      static_cast<double>(test_support::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutinesResuming)->Arg(10000);

}  // namespace
