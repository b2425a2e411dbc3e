// The engine showcase drawn frame after frame offscreen at 540 x 960, the
// whole frame (animation, particles, tweens, skin bending, drawing, waiting
// for the GPU), against BM_ClearOnly in RenderBench.cpp. The first argument
// adds that many inactive objects, each with a MeshRenderer: draw calls and
// frame time must stay as they are, since Draw walks only enabled renderers.
// The last one is the API: 0 OpenGL 3.3 core, 1 OpenGL ES 3.0 (the phone's),
// which must cost no more than 1.2 times the first. BM_DrawPlayFrame
// (bench/game) draws the game's own play frame the same way.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineAssembly.h"
#include "tests/support/AllocationCounter.h"
#include "tools/showcase/ShowcaseRun.h"

namespace {

using namespace engine;

constexpr int kWarmUpFrames = 150;  // past the splash's opening

void BM_DrawShowcase(benchmark::State& state) {
  RenderDevice device;
  RenderDeviceSettings settings;
  settings.width = 540;
  settings.height = 960;
  settings.samples = static_cast<int>(state.range(1));
  settings.api = state.range(2) == 1 ? GraphicsApi::OpenGLES30 : GraphicsApi::OpenGL33Core;
  if (!GraphicsApiBuiltIn(settings.api)) {
    state.SkipWithError("this build has no such API");
    return;
  }
  if (!device.CreateOffscreen(settings)) {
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
    const std::uint64_t allocationsAtStart = test_support::AllocationCount();
    for (auto _ : state) {
      run.Frame();
      device.Finish();
      drawCalls += render.Stats().drawCalls;
      renderers += render.Stats().meshRenderers;
    }
    const auto allocations = static_cast<double>(test_support::AllocationCount() - allocationsAtStart);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["meshRenderers"] = benchmark::Counter(renderers, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
  }
}
BENCHMARK(BM_DrawShowcase)
    ->ArgsProduct({{0, 1000}, {1, 4}, {0, 1}})
    ->ArgNames({"inactive", "samples", "es"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
