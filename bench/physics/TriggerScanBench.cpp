// What trigger and contact bookkeeping costs per step: the 25-link chain of
// BM_EngineChainStep running along a road lined with trigger boxes, every
// 5 m for the first 1000 m (the chain passes through one every half second;
// each box has a component that hears OnTriggerEnter), against the same
// chain on the same road without them (the /0 baseline of this run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/EngineAssembly.h"
#include "engine/spline/PathFollower.h"
#include "tests/engine/physics/ChainScene.h"

namespace {

constexpr float kSpacing = 5.0f;

struct Counter : engine::Component {
  int enters = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

// 50 frames per second: one physics step a frame.
engine::AssemblySettings OneStepAFrame() {
  engine::AssemblySettings s;
  s.targetFrameRate = 50;
  return s;
}

struct TriggerRoad {
  TriggerRoad(int triggers) {
    chain_scene::ChainSceneSettings settings;
    settings.links = 25;
    settings.road = chain_scene::StraightRoad(2000.0f);
    chain = std::make_unique<chain_scene::ChainScene>(settings);
    for (int i = 0; i < triggers; ++i) {
      engine::GameObject& go = engine::GameObject::Create("Trigger" + std::to_string(i));
      // Alternately across the chain's lower and upper half, and beside the road.
      const float side = (i % 4 == 3) ? 3.0f : 0.0f;
      go.transform().SetPosition({side, 1.0f + 5.0f * static_cast<float>(i % 2), kSpacing * static_cast<float>(i + 2)});
      auto& box = go.AddComponent<engine::BoxCollider>();
      box.SetSize({2.0f, 0.5f, 0.5f});
      box.SetIsTrigger(true);
      counters.push_back(&go.AddComponent<Counter>());
    }
  }
  int Enters() const {
    int n = 0;
    for (const Counter* c : counters) n += c->enters;
    return n;
  }
  engine::EngineAssembly run{OneStepAFrame()};
  std::unique_ptr<chain_scene::ChainScene> chain;
  std::vector<Counter*> counters;
};

void BM_TriggerScan(benchmark::State& state) {
  const int triggers = static_cast<int>(state.range(0));
  auto road = std::make_unique<TriggerRoad>(triggers);
  double t = 0.0;
  int enters = 0;
  for (auto _ : state) {
    // Back to the start before the chain runs out of triggers (1000 m).
    if (road->chain->follower().distance() > kSpacing * 200.0f) {
      state.PauseTiming();
      enters += road->Enters();
      road.reset();
      road = std::make_unique<TriggerRoad>(triggers);
      state.ResumeTiming();
    }
    t += 0.02;
    road->chain->SetInput({static_cast<float>(std::sin(0.9 * t)), 0.0f});
    road->run.engine().Frame(0.02);
  }
  enters += road->Enters();
  state.counters["enters_per_s"] = benchmark::Counter(enters / (static_cast<double>(state.iterations()) * 0.02));
}
BENCHMARK(BM_TriggerScan)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
