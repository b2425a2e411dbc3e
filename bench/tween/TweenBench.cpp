// Cost of advancing many running tweens, against the same number of plain
// eased lerps written straight into an array (what a tween does at best).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kFrame = 1.0f / 120.0f;
// Long enough that no tween completes however many iterations run.
constexpr float kForever = 1.0e7f;

void SetPerItemCounters(benchmark::State& state, std::int64_t items) {
  state.SetItemsProcessed(state.iterations() * items);
  // Seconds per item (printed with an SI prefix: "12n" is 12 ns).
  state.counters["time_per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweensRunning(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  engine::TweenManager manager;
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, static_cast<float>(i), kForever);
  }
  manager.Advance(kFrame);  // every tween reads its start once, outside the measurement
  const std::uint64_t before = test_support::AllocationCount();
  for (auto _ : state) {
    manager.Advance(kFrame);
    benchmark::ClobberMemory();
  }
  const std::uint64_t after = test_support::AllocationCount();
  benchmark::DoNotOptimize(values.data());
  SetPerItemCounters(state, state.range(0));
  state.counters["allocs_per_advance"] =
      static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweensRunning)->Arg(10000);

// Baseline: the same eased interpolation over a flat array, no callbacks.
void BM_PlainLerps(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  std::vector<float> starts(n, 0.0f);
  std::vector<float> ends(n);
  for (std::size_t i = 0; i < n; ++i) ends[i] = static_cast<float>(i);
  double elapsed = 0.0;
  for (auto _ : state) {
    elapsed += kFrame;
    const float t = static_cast<float>(elapsed / kForever);
    const float f = 1.0f - (1.0f - t) * (1.0f - t);  // OutQuad, as the tweens use
    for (std::size_t i = 0; i < n; ++i) values[i] = starts[i] + (ends[i] - starts[i]) * f;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  SetPerItemCounters(state, state.range(0));
}
BENCHMARK(BM_PlainLerps)->Arg(10000);

// Creation and completion churn: n zero-length tweens made and finished per iteration.
void BM_TweensCreateAndComplete(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  engine::TweenManager manager;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = test_support::AllocationCount();
    for (std::size_t i = 0; i < n; ++i) {
      float* v = &values[i];
      manager.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0f);
    }
    manager.Advance(kFrame);
    allocations += test_support::AllocationCount() - before;
  }
  benchmark::DoNotOptimize(values.data());
  SetPerItemCounters(state, state.range(0));
  state.counters["allocs_per_tween"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensCreateAndComplete)->Arg(10000);

}  // namespace
