// The engine showcase drawn frame after frame offscreen at 540 x 960, the
// whole frame (animation, particles, tweens, skin bending, drawing, waiting
// for the GPU), against BM_ClearOnly in RenderBench.cpp. The second argument
// adds that many inactive objects, each with a MeshRenderer: draw calls and
// frame time must stay as they are, since Draw walks only enabled renderers.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineAssembly.h"
#include "tools/showcase/ShowcaseRun.h"

namespace {

using namespace engine;

constexpr int kWarmUpFrames = 150;  // past the splash's opening

void BM_DrawShowcase(benchmark::State& state) {
  RenderDevice device;
  if (!device.CreateOffscreen(540, 960, static_cast<int>(state.range(1)))) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  {
    EngineAssembly run(showcase::RunSettings(&device));
    run.LoadScene(showcase::SceneBuilder(static_cast<std::size_t>(state.range(0))));
    Engine& engine = run.engine();
    RenderSystem& render = *run.render();
    run.RunFrames(kWarmUpFrames);
    device.Finish();  // the warm-up frames' drawing must not land in the first timed frame
    double drawCalls = 0;
    double renderers = 0;
    for (auto _ : state) {
      run.Frame();
      device.Finish();
      drawCalls += render.Stats().drawCalls;
      renderers += render.Stats().meshRenderers;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["meshRenderers"] = benchmark::Counter(renderers, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
  }
}
BENCHMARK(BM_DrawShowcase)
    ->ArgsProduct({{0, 1000}, {1, 4}})
    ->ArgNames({"inactive", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
