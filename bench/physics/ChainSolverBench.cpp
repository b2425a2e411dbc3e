// One step of the chain solver on its own data: the game's chain (link k of
// mass 0.5^k, spring 10000, damper 1000) on a base running at 10 m/s, every
// joint's target rewritten from a changing steering input before each step.
// Read the per-link cost off a linear fit of the step time over N (the
// per_link counter is just time / N, which includes the fixed cost).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/ChainSolver.h"
#include "tests/support/AllocationCounter.h"

namespace {

engine::ChainSolver MakeGameChain(int size) {
  engine::ChainSolver chain;
  double mass = 1.0;
  for (int k = 0; k < size; ++k, mass *= 0.5) {
    engine::ChainLinkSettings body;
    body.mass = mass;
    body.inertia = engine::CapsuleInertia(mass, 0.2, 0.5);
    engine::ChainJointSettings joint;
    joint.spring = 10000;
    joint.damper = 1000;
    chain.AddLink(body, joint);
  }
  chain.SetCount(size);
  chain.SetRootVelocity({0, 0, 10}, {0, 0, 0});
  return chain;
}

void BM_ChainSolverCore(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  engine::ChainSolver chain = MakeGameChain(size);
  const double h = 0.02;
  double t = 0.0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    t += h;
    const float roll = static_cast<float>(150.0 * std::sin(0.9 * t) / size);
    const float pitch = static_cast<float>(150.0 * std::cos(0.6 * t) / size);
    const engine::Quaterniond target = engine::ToDouble(engine::Euler(pitch, 0.0f, roll));
    for (int i = 1; i < size; ++i) chain.SetTargetRotation(i, target);
    const double heading = 0.3 * std::sin(0.2 * t);
    chain.SetRootPose({std::sin(0.2 * t), 0.0, 10.0 * t}, glm::angleAxis(heading, engine::Vector3d(0, 1, 0)));
    const std::uint64_t before = test_support::AllocationCount();
    chain.Step(h);
    allocations += test_support::AllocationCount() - before;
    benchmark::DoNotOptimize(chain.State(size - 1).position);
  }
  state.counters["per_link"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * size, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChainSolverCore)->Arg(5)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
