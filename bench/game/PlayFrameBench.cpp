// The game's own frame drawn offscreen at 540 x 960 (4 samples, as a
// screenshot run draws it): the game scene with a shipped level at its
// start, the chain standing on its road in the level's world (its sky, its
// scenery streaming off toward the fog) and the play screen over it (level
// label, stars, money, the joystick's place). The whole frame is timed: the
// game's components, the tweens, drawing and waiting for the GPU. Compare
// with BM_DrawShowcase (bench/render) in the same run, and each API with the
// other: 0 OpenGL 3.3 core, 1 OpenGL ES 3.0, the phone's, which must cost no
// more than 1.2 times the first. The level is the second argument: 0 the
// first, 11 the last and busiest (the most objects, dusk's lamps, crystals
// and trees beside a long climbing road), which must cost no more than 1.5
// times the showcase.
//
// allocs_per_frame counts the heap allocations of the steady frames; it must
// be 0: nothing of the play screen is laid out again while it stays the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "content/scene/GameScene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/EngineAssembly.h"
#include "game/base/M_Level.h"
#include "game/menus/M_Menu.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

// The level is built at frame 20 and its splash is open by frame 100 (the
// game's golden picture); past 150 every frame is the same standing start.
constexpr int kWarmUpFrames = 150;
constexpr int kPlayScreenFrames = 60;  // the screens' change has played out

void BM_DrawPlayFrame(benchmark::State& state) {
  RenderDeviceSettings settings;
  settings.width = 540;
  settings.height = 960;
  settings.samples = 4;
  settings.api = state.range(0) == 1 ? GraphicsApi::OpenGLES30 : GraphicsApi::OpenGL33Core;
  if (!GraphicsApiBuiltIn(settings.api)) {
    state.SkipWithError("this build has no such API");
    return;
  }
  RenderDevice device;  // outlives the run that draws into it
  if (!device.CreateOffscreen(settings)) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  {
    AssemblySettings run = AssemblySettings::Headless();
    run.device = &device;
    run.targetFrameRate = 120;
    run.seed = 1;
    EngineAssembly assembly(run);
    game::M_Level::SetLevelNumber(static_cast<int>(state.range(1)));  // whatever ran before
    assembly.LoadScene([] {
      content::GameSceneSettings scene;
      scene.levels = content::LoadLevels(SWAYSTACK_SOURCE_DIR "/assets/levels");
      content::BuildGameScene(scene);
    });
    RenderSystem& render = *assembly.render();
    assembly.RunFrames(kWarmUpFrames);
    // The game opens on the main menu; Play shows the play screen over the same standing start.
    if (game::M_Menu* menu = game::M_Menu::I()) menu->ChooseScene(game::ScreenSet::Play);
    assembly.RunFrames(kPlayScreenFrames);
    device.Finish();  // the warm-up frames' drawing must not land in the first timed frame
    double drawCalls = 0, graphics = 0, renderers = 0, culled = 0;
    const std::uint64_t allocationsAtStart = test_support::AllocationCount();
    for (auto _ : state) {
      assembly.Frame();
      device.Finish();
      drawCalls += render.Stats().drawCalls;
      graphics += render.Stats().graphics;
      renderers += render.Stats().meshRenderers;
      culled += render.Stats().culled;
    }
    const auto allocations = static_cast<double>(test_support::AllocationCount() - allocationsAtStart);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = drawCalls / frames;
    state.counters["graphics"] = graphics / frames;
    state.counters["meshRenderers"] = renderers / frames;
    state.counters["culled"] = culled / frames;
    state.counters["allocs_per_frame"] = allocations / frames;
  }
}
BENCHMARK(BM_DrawPlayFrame)
    ->ArgsProduct({{0, 1}, {0, 11}})
    ->ArgNames({"es", "level"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
