#pragma once
// The engine system that draws the scene (phase 7) on one RenderDevice.
//
// Each Draw collects only what can be seen: the enabled renderers on active
// objects (they join a list when enabled, see EnabledList.h), never a walk of
// the scene, so draw calls and time grow with the visible renderers and a
// thousand inactive objects cost nothing. A frame:
//   1. clear to the main camera's background colour;
//   2. the 3D pass through Camera::main, lit by the first Light: every
//      MeshRenderer with a mesh and a material, every ParticleSystem's live
//      particles, every TextMesh. Queues below 3000 draw first, near to far;
//      from 3000 on far to near, blended as their materials say;
//   3. the sprite layer: SpriteMasks mark their shapes, then SpriteRenderers
//      by sorting order, limited by the masks as each asks;
//   4. every root Canvas's graphics in draw order (images with their fills,
//      texts, buttons' and sliders' tints, the joystick's parts), on top;
//   5. present (or keep the pixels when a capture was asked for).
// With no camera only the overlay layers are drawn (logged once).
//
// It owns the two passes, the font and the sprite library for its device;
// one runs at a time (its device is the one being drawn), it joins the
// running engine when made and leaves it when destroyed. It keeps Screen at
// the drawn target's size and gives Text its font's measurements.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Camera;
class RenderDevice;
class SpriteRenderer;

// What the last Draw did.
struct RenderSystemStats {
  int drawCalls = 0;  // both passes
  int triangles = 0;
  int meshRenderers = 0;  // submitted
  int culled = 0;         // of the 3D pass's items, left out as out of sight (Renderer3D.h)
  int particles = 0;
  int sprites = 0;
  int graphics = 0;  // canvas images and texts
};

// What DropCaches let go of.
struct DroppedCaches {
  std::size_t meshes = 0;    // GPU copies of meshes
  std::size_t textures = 0;  // GPU copies of textures (sprites, the font atlas)
  std::size_t sprites = 0;   // built-in sprites painted on the CPU
};

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(RenderDevice& device);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem* Current();

  // False when the device or a pass cannot draw (then Draw does nothing).
  bool IsReady() const;
  RenderDevice& device() { return m_device; }
  void SetFog(const Fog& fog) { m_3d.SetFog(fog); }
  SpriteLibrary& sprites() { return m_sprites; }
  const FontAtlas& font() const { return m_font; }
  // Loads the default font in another face for every text drawn and measured
  // from now on; false (and the old font kept) when that face cannot load.
  bool SetFontFace(FontFace face);

  // Keeps the pixels of the next frame drawn (read before it is presented).
  void CaptureNextFrame() { m_captureNext = true; }
  bool HasCapture() const { return !m_captured.Empty(); }
  const Image& CapturedFrame() const { return m_captured; }

  const RenderSystemStats& Stats() const { return m_stats; }

  // Frees what can be made again when next drawn (the memory runs low): the
  // device's GPU copies of meshes and textures and the painted built-in
  // sprites. The next frame uploads and paints what it draws.
  DroppedCaches DropCaches();

  void Draw() override;

 private:
  void Draw3D(const Camera& camera);
  void DrawParticles();
  void DrawSpriteLayer(const Vector2& screenSize);

  RenderDevice& m_device;
  Renderer3D m_3d;
  Renderer2D m_2d;
  FontAtlas m_font;
  SpriteLibrary m_sprites;
  RenderSystemStats m_stats;
  std::vector<Billboard> m_billboards;  // scratch lists, kept to spare a frame's allocations
  std::vector<SpriteRenderer*> m_spriteOrder;
  CanvasDrawLists m_canvasLists;
  Image m_captured;
  bool m_captureNext = false;
  bool m_warnedNoCamera = false;
};

}  // namespace engine
