/*
 * Turns the lists of enabled components into one frame: mesh renderers, particles and labels go to
 * the 3D pass, then masks, sprites and canvases to the 2D pass. Draw brackets both passes between
 * the device's BeginFrame and EndFrame, and reads their counters only after each pass has ended.
 * The font, sprite library and scratch lists are members shared by the drawing steps, so one frame
 * reuses what the last one left. A file-wide pointer to the running instance is set by the
 * constructor and cleared by the destructor.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/detail/EnabledList.h"
#include "engine/render/detail/GpuCache.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

RenderSystem* g_instance = nullptr;
const Color kNoCameraClear(0.0f, 0.0f, 0.0f, 1.0f);

const char* SpriteFor(ParticleLook look) {
  switch (look) {
    case ParticleLook::Square: return "";
    case ParticleLook::Circle: return "circle";
    case ParticleLook::Coin: return "coin";
    case ParticleLook::Star: return "star";
  }
  return "";
}

// A sprite-layer rectangle of `size` units centred on the object.
Quad2D SpriteQuad(const Transform& transform, const Vector2& size, const Texture* texture, const Matrix4& layer) {
  Quad2D quad;
  // The quad starts half its size below and left of the origin: size (2, 1) starts at (-1, -0.5),
  // so rotation and scale act about the object's centre.
  quad.position = -size * 0.5f;
  quad.size = size;
  quad.transform = layer * transform.localToWorldMatrix();
  quad.texture = texture;
  return quad;
}

}  // namespace

RenderSystem::RenderSystem(RenderDevice& device) : m_device(device), m_3d(device), m_2d(device) {
  ENGINE_ASSERT(g_instance == nullptr, "only one RenderSystem may run at a time");
  g_instance = this;
  m_font.LoadDefault();
  // The callback reads m_font at each call, so a face set later is measured without registering
  // again. It captures this, which is why the destructor must replace it.
  Text::SetMeasureFunction([this](std::string_view text, float size) { return m_font.Measure(text, size); });
  if (device.IsReady()) Screen::SetSize(device.Width(), device.Height());
  Engine::Current().AddSystem(*this);
}

RenderSystem::~RenderSystem() {
  // The engine may already be gone when this object is destroyed, so it is asked for only if one
  // is current.
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(*this);
  Text::SetMeasureFunction({});
  g_instance = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_instance; }

bool RenderSystem::SetFontFace(FontFace face) {
  FontAtlas font;
  // Loads into a local atlas first, so a failure returns before m_font is touched.
  if (!font.LoadDefault(48, face)) return false;
  m_font = std::move(font);
  return true;
}

bool RenderSystem::IsReady() const { return m_device.IsReady() && m_3d.IsReady() && m_2d.IsReady(); }

void RenderSystem::Draw() {
  // Reset before the readiness check, so a frame that cannot be drawn reports zeros, not the
  // previous frame's counts.
  m_stats = {};
  if (!IsReady()) return;
  const Vector2 size = m_device.Size();
  if (Screen::width() != m_device.Width() || Screen::height() != m_device.Height()) {
    Screen::SetSize(m_device.Width(), m_device.Height());
  }
  const Camera* camera = Camera::main();
  m_device.BeginFrame(camera != nullptr ? camera->backgroundColor() : kNoCameraClear);
  if (camera != nullptr) {
    Draw3D(*camera);
  } else if (!m_warnedNoCamera) {
    Log("RenderSystem: no enabled camera; drawing only sprites and the user interface");
    m_warnedNoCamera = true;
  }
  m_2d.Begin();
  DrawSpriteLayer(size);
  m_stats.graphics = CanvasRenderer::Draw(m_2d, m_font, m_sprites, m_canvasLists);
  m_2d.End();
  // Both passes fill in their final counts by the time they end, so the sums come after
  // m_2d.End().
  m_stats.drawCalls = m_3d.Stats().drawCalls + m_2d.Stats().drawCalls;
  m_stats.triangles = m_3d.Stats().triangles + m_2d.Stats().triangles;
  m_stats.culled = m_3d.Stats().culled;
  if (m_captureNext) {
    m_captured = m_device.ReadPixels();
    m_captureNext = false;
  }
  m_device.EndFrame();
}

void RenderSystem::Draw3D(const Camera& camera) {
  const Light* light = Light::Active();
  // Without an active light the pass still runs, lit by a default DirectionalLight.
  m_3d.Begin(camera.Params(m_device.Size()), light != nullptr ? light->Settings() : DirectionalLight{});
  for (MeshRenderer* r : EnabledList<MeshRenderer>::Items()) {
    const Mesh* mesh = r->mesh().get();
    const Material* material = r->sharedMaterial().get();
    if (mesh == nullptr || material == nullptr) continue;
    m_3d.Submit(*mesh, *material, r->transform().localToWorldMatrix());
    // Counts submissions, so a mesh that the pass later culls is included here and in culled too.
    ++m_stats.meshRenderers;
  }
  DrawParticles();
  for (TextMesh* label : EnabledList<TextMesh>::Items()) {
    if (label->text().empty()) continue;
    m_3d.DrawLabel(m_font, label->text(), label->transform().localToWorldMatrix(), label->style());
  }
  m_3d.End();
}

void RenderSystem::DrawParticles() {
  for (ParticleSystem* system : EnabledList<ParticleSystem>::Items()) {
    if (system->particleCount() == 0) continue;
    const ParticleSettings& s = system->settings();
    // One list serves every system: DrawBillboards turns its entries into vertices before
    // returning, so it can be cleared for the next.
    m_billboards.clear();
    for (const Particle& p : system->particles()) {
      m_billboards.push_back({p.position, p.DrawnSize(s.fadeOut), p.DrawnColor(s.fadeOut), p.rotation});
    }
    m_3d.DrawBillboards(m_billboards, m_sprites.Find(SpriteFor(s.look)), s.additive);
    m_stats.particles += static_cast<int>(m_billboards.size());
  }
}

void RenderSystem::DrawSpriteLayer(const Vector2& screenSize) {
  const Matrix4 layer = SpriteLayerToScreen(screenSize);
  // Masks go first because a quad is limited only by masks pushed before it.
  for (SpriteMask* mask : EnabledList<SpriteMask>::Items()) {
    m_2d.PushMask(SpriteQuad(mask->transform(), mask->size(), m_sprites.Find(mask->sprite()), layer));
  }
  // By sorting order, ties in enabling order: an insertion sort, stable like
  // std::stable_sort but without its temporary buffer (a frame allocates nothing).
  m_spriteOrder.assign(EnabledList<SpriteRenderer>::Items().begin(), EnabledList<SpriteRenderer>::Items().end());
  for (std::size_t i = 1; i < m_spriteOrder.size(); ++i) {
    SpriteRenderer* sprite = m_spriteOrder[i];
    std::size_t j = i;
    // The strict comparison stops at an equal order, so orders 2, 0, 2 become 0, 2, 2 with the two
    // 2s in their original sequence.
    for (; j > 0 && sprite->sortingOrder() < m_spriteOrder[j - 1]->sortingOrder(); --j) {
      m_spriteOrder[j] = m_spriteOrder[j - 1];
    }
    m_spriteOrder[j] = sprite;
  }
  for (const SpriteRenderer* sprite : m_spriteOrder) {
    Quad2D quad = SpriteQuad(sprite->transform(), sprite->size(), m_sprites.Find(sprite->sprite()), layer);
    quad.color = sprite->color();
    quad.mask = sprite->maskInteraction();
    m_2d.DrawQuad(quad);
    ++m_stats.sprites;
  }
  // The canvas draws unmasked, so the marks may stay until the next frame's clear.
}

DroppedCaches RenderSystem::DropCaches() {
  DroppedCaches dropped;
  // Painted sprites live on the CPU, so they are dropped even when the device is not ready; the
  // GPU copies need its context current.
  dropped.sprites = m_sprites.DropPainted();
  if (!m_device.IsReady()) return dropped;
  m_device.MakeCurrent();
  GpuCache& cache = m_device.Cache();
  // Counted before ReleaseAll empties the cache.
  dropped.meshes = cache.MeshCount();
  dropped.textures = cache.TextureCount();
  cache.ReleaseAll();
  return dropped;
}

}  // namespace engine
