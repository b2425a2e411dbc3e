// Drawing cost on this machine's GL (Mesa llvmpipe here: software rendering).
// BM_ClearOnly is the floor any frame pays; BM_DrawScene is a busy play frame
// measured against it. Times are wall clock: llvmpipe rasterises on threads of
// its own, outside this thread's CPU time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SpriteFactory.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The rotation applies first, about the mesh's own origin, and the translation after it, so p is
// where that origin ends up whatever q is.
Matrix4 At(const Vector3& p, const Quaternion& q = IdentityRotation()) {
  return glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(q);
}

void BM_ClearOnly(benchmark::State& state) {
  RenderDevice device;
  // The argument is the sample count, 1 or 4. SkipWithError marks the run as failed but does not
  // leave the function, so the return is what keeps the code below off a device without a context.
  if (!device.CreateOffscreen(kWidth, kHeight, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  for (auto _ : state) {
    device.BeginFrame({0.5f, 0.7f, 0.9f, 1.0f});
    // Waiting inside the timed loop charges a frame with its rendering, not just with issuing the
    // commands.
    device.Finish();
    device.EndFrame();
  }
  // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 200 iterations in 4 s
  // show as 50.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearOnly)->Arg(1)->Arg(4)->ArgName("samples")->Unit(benchmark::kMillisecond)->UseRealTime();

// A play frame: the road, a chain of 12 links with its skin, 24 obstacles, a
// label, 80 particles, and a UI of panels, icons, a fill bar and text.
void BM_DrawScene(benchmark::State& state) {
  // Declared first so that it is destroyed last: the renderers, font, textures, meshes and
  // materials below are gone before the device is.
  RenderDevice device;
  if (!device.CreateOffscreen(kWidth, kHeight, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  Renderer3D r3d(device);
  Renderer2D r2d(device);
  FontAtlas font;
  font.LoadDefault();
  const Texture panel = SpriteFactory::RoundedPanel(64, 64, 20);
  const Texture star = SpriteFactory::Star(64);
  const Texture coin = SpriteFactory::Coin(64);

  std::vector<RibbonFrame> frames;
  // A step of 0.5 is exact in binary, so z reaches 80 without drift and the road gets 171
  // cross-sections. The right vector stays fixed; only the middle sways, by up to 2 to either
  // side.
  for (float z = -5; z <= 80; z += 0.5f) frames.push_back({{2.0f * std::sin(z * 0.05f), 0, z}, {1, 0, 0}, 6});
  const Mesh road = MeshFactory::Ribbon(frames, 0.5f);
  const Mesh link = MeshFactory::Capsule(0.35f, 0.95f);
  const Mesh box = MeshFactory::Box({1.5f, 1, 1});
  const Mesh pillar = MeshFactory::Cylinder(0.3f, 2.5f);
  std::vector<Vector3> spine;
  // The sideways offset grows with the square of k, so the chain bends more towards its top: link
  // 11 sits 2.42 to the side at height 11.5.
  for (int k = 0; k < 12; ++k) spine.push_back({0.02f * static_cast<float>(k * k), 0.5f + static_cast<float>(k), 6});
  const Mesh skin = MeshFactory::Tube(spine, 0.15f);
  std::vector<std::unique_ptr<Material>> paints;
  // Picked by index in the loop below: 0 road, 1 skin and even links, 2 odd links and pillars, 3
  // boxes.
  for (Color c : {Color(0.4f, 0.4f, 0.55f), Color(1, 0.4f, 0.3f), Color(1, 0.8f, 0.2f), Color(0.5f, 0.4f, 0.95f)}) {
    paints.push_back(std::make_unique<Material>());
    paints.back()->SetMainColor(c);
  }
  std::vector<Billboard> particles;
  for (int i = 0; i < 80; ++i) {
    // Positions follow from the index, not from a random source, so the cloud is the same in every
    // run and timings stay comparable.
    const float a = static_cast<float>(i) * 2.4f;
    particles.push_back({{std::cos(a) * 2.0f, 8.0f + std::sin(a * 1.3f), 6.0f + std::sin(a) * 1.5f}, 0.15f,
                         Color(1, 0.5f, 0.3f, 1), static_cast<float>(i) * 30.0f});
  }
  CameraParams camera;
  camera.position = {0, 6, -8};
  camera.rotation = LookRotation(Vector3(0.5f, 2, 10) - camera.position);
  TextStyle title;
  title.size = 40;
  title.align = HorizontalAlign::Centre;
  title.outline = 0.06f;

  double drawCalls = 0;
  for (auto _ : state) {
    device.BeginFrame({0.56f, 0.8f, 0.98f, 1});
    r3d.Begin(camera);
    r3d.Submit(road, *paints[0], Matrix4(1.0f));
    r3d.Submit(skin, *paints[1], Matrix4(1.0f));
    for (std::size_t k = 0; k < spine.size(); ++k) r3d.Submit(link, *paints[1 + k % 2], At(spine[k]));
    for (int i = 0; i < 12; ++i) {
      // Boxes run from z = 12 to 67, each pillar 2.5 further on. A box's height of 0.5 is half its
      // size, which rests it on y = 0.
      const float z = 12.0f + static_cast<float>(i) * 5.0f;
      r3d.Submit(box, *paints[3], At({-1.5f, 0.5f, z}, Euler(0, 15, 0)));
      r3d.Submit(pillar, *paints[2], At({1.8f, 1.25f, z + 2.5f}));
    }
    r3d.DrawLabel(font, "+5", At({-1.5f, 2.5f, 12}), title);
    r3d.DrawBillboards(particles);
    r3d.End();
    r2d.Begin();
    Quad2D bar;
    bar.texture = &panel;
    bar.sliced = true;
    bar.position = {20, kHeight - 100};
    bar.size = {kWidth - 40, 80};
    bar.color = Color(0, 0, 0.2f, 0.4f);
    r2d.DrawQuad(bar);
    for (int i = 0; i < 3; ++i) {
      Quad2D s;
      s.texture = &star;
      s.position = {40.0f + 46.0f * static_cast<float>(i), kHeight - 84};
      s.size = {44, 44};
      r2d.DrawQuad(s);
    }
    Quad2D icon;
    icon.texture = &coin;
    icon.position = {kWidth - 160, kHeight - 84};
    icon.size = {48, 48};
    r2d.DrawQuad(icon);
    // The copy keeps the bar's texture, slicing and colour. A fill amount of 0.6 on a width of 400
    // covers 240.
    Quad2D fill = bar;
    fill.position = {70, kHeight - 140};
    fill.size = {kWidth - 140, 24};
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.6f;
    r2d.DrawQuad(fill);
    r2d.DrawText(font, "level 12", {kWidth * 0.5f, kHeight - 70}, title);
    r2d.DrawText(font, "1250", {kWidth - 100.0f, kHeight - 70}, title);
    r2d.DrawText(font, "Hold to sway the stack!", {kWidth * 0.5f, 260}, title);
    r2d.End();
    device.Finish();
    device.EndFrame();
    // Read once both passes have ended; kAvgIterations below divides the sum by the iterations to
    // give calls per frame.
    drawCalls += r3d.Stats().drawCalls + r2d.Stats().drawCalls;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawScene)->Arg(1)->Arg(4)->ArgName("samples")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
