#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Material;
class Mesh;
class RenderDevice;
class Texture;

// The one directional light of a frame, with the ambient light around it.
struct DirectionalLight {
  Vector3 direction = glm::normalize(Vector3(0.45f, -1.0f, 0.55f));  // the way the light travels
  Color color = Color(1.0f, 0.97f, 0.92f);
  float intensity = 1.0f;
  Color skyAmbient = Color(0.66f, 0.72f, 0.86f);  // reaches surfaces facing up
  Color groundAmbient = Color(0.46f, 0.40f, 0.42f);  // reaches surfaces facing down
};

// Distance fog toward a colour; off while end <= start.
struct Fog {
  Color color = Color(0.75f, 0.86f, 1.0f);
  float start = 0.0f;
  float end = 0.0f;
};

// One particle: a camera-facing square (size in metres, rotation in degrees
// about the view direction).
struct Billboard {
  Vector3 position{0.0f};
  float size = 0.2f;
  Color color = Color::White();
  float rotation = 0.0f;
};

// The 3D pass. Each frame: Begin(camera, light), any number of Submit /
// DrawBillboards / DrawLabel, End() (which draws everything and clears the
// list). Meshes, materials, textures and fonts must outlive the frame they are
// submitted in; nothing is kept across frames except GPU copies.
//
// Order: by render queue, lowest first. Below queue 3000 items draw near to far
// (cheap for the depth test); from 3000 on far to near (by the distance of the
// mesh's bounds centre from the camera), so transparent surfaces blend over
// what lies behind them. Ties keep submission order.
//
// Shading: a soft toon look on "_Color" times the vertex colours: three light
// bands with smoothed edges, hemispheric ambient, a rim light and a small
// highlight, then fog. A material with "_Unlit" 1 skips all of that and
// draws its colour times the vertex colours as they are, without fog (a sky
// around the scene). Faces are culled by "_Cull" (back by default: see the
// winding rule in Mesh.h); depth writes follow "_ZWrite"; blending follows
// "_SrcBlend" / "_DstBlend" (the colour's alpha is the source alpha).
//
// Culling: an item whose bounding sphere lies wholly outside the view, or
// (lit, with fog on) wholly past the fog's end, is left out; Stats().culled
// counts them. A frame cleared to the fog's colour looks the same either way.
class Renderer3D {
 public:
  explicit Renderer3D(RenderDevice& device);
  ~Renderer3D();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;

  // False when the device has no context or a shader failed (logged once).
  bool IsReady() const;

  void SetFog(const Fog& fog) { m_fog = fog; }

  void Begin(const CameraParams& camera, const DirectionalLight& light = {});
  void Submit(const Mesh& mesh, const Material& material, const Matrix4& model);
  // Drawing happens in End(), so temporaries would be gone by then.
  void Submit(Mesh&&, const Material&, const Matrix4&) = delete;
  void Submit(const Mesh&, Material&&, const Matrix4&) = delete;
  // Particles, drawn blended (or added, for glows) without writing depth, in
  // queue 3000. A texture's alpha shapes each square; none gives plain squares.
  void DrawBillboards(const std::vector<Billboard>& particles, const Texture* texture = nullptr, bool additive = false);
  // Text placed by `model`: it runs along the model's +x with +y up, and reads
  // the right way round from a viewer looking along the model's forward (+z),
  // as a camera with the same rotation would. Blended, queue 3000, both sides.
  // style.size is the em size in metres.
  void DrawLabel(const FontAtlas& font, std::string_view text, const Matrix4& model, const TextStyle& style = {});
  void End();

  // Counts of the last finished frame (End()).
  const RenderStats& Stats() const { return m_stats; }

 private:
  struct Impl;
  struct Item;
  void DrawMeshItem(const Item& item);
  void DrawDynamicItem(const Item& item);

  RenderDevice& m_device;
  std::unique_ptr<Impl> m_impl;
  Fog m_fog;
  RenderStats m_stats;
};

}  // namespace engine
