#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderStats.h"

namespace engine {

class RenderDevice;
class Texture;

// How much of a quad an image fill keeps (origins as in most UI toolkits).
enum class FillMethod {
  None,
  Horizontal,  // origin 0 left, 1 right
  Vertical,  // origin 0 bottom, 1 top
  Radial360,  // origin 0 bottom, 1 right, 2 top, 3 left; sweeps around the centre
};

// Whether a quad is limited by the masks pushed so far this frame.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// One rectangle of the 2D pass, in pixels from the bottom-left corner, y up.
// The corners (position .. position + size) go through `transform` first, so
// the UI can hand over its scale and rotation about a pivot.
struct Quad2D {
  Vector2 position{0.0f};
  Vector2 size{0.0f};
  Matrix4 transform{1.0f};
  Color color = Color::White();  // multiplies the texture
  const Texture* texture = nullptr;  // none: a plain rectangle in `color`
  Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // uMin, vMin, uMax, vMax (bottom-left origin)
  // Nine-slice: keep the texture's border margins unstretched (times sliceScale).
  bool sliced = false;
  float sliceScale = 1.0f;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1
  int fillOrigin = 0;
  bool fillClockwise = true;
  MaskInteraction mask = MaskInteraction::None;
};

// The 2D pass, drawn over the 3D one in submission order (painter's order):
// Begin(), Draw..., End(). Quads that share a texture and mask state go out
// in one draw call. Textures and fonts must outlive the frame.
//
// Masks work through the stencil buffer: PushMask marks the shape (its
// texture's alpha >= 0.5, or the whole rectangle without one, after the fill
// cut) without drawing colour; later quads with VisibleOutsideMask draw only
// outside every marked shape (a cover with a hole: the splash transition),
// VisibleInsideMask only inside. ClearMasks forgets them; Begin starts clear.
class Renderer2D {
 public:
  explicit Renderer2D(RenderDevice& device);
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  bool IsReady() const;

  // The pixel space is the device's target size.
  void Begin();
  void DrawQuad(const Quad2D& quad);
  void DrawRect(const Vector2& position, const Vector2& size, const Color& color);
  // `position` is the anchor the style's alignments refer to; style.size in pixels.
  void DrawText(const FontAtlas& font, std::string_view text, const Vector2& position, const TextStyle& style,
                const Matrix4& transform = Matrix4(1.0f), MaskInteraction mask = MaskInteraction::None);
  void PushMask(const Quad2D& shape);
  void ClearMasks();
  void End();

  const RenderStats& Stats() const { return m_stats; }

 private:
  struct Impl;
  struct Batch;
  void AddQuad(const Quad2D& quad, float kind, const Vector4& fill, const Color& outline);
  void AddPiece(const Quad2D& quad, const Vector2& lo, const Vector2& hi, const Vector2& uvLo, const Vector2& uvHi,
                float kind, const Vector4& fill, const Color& outline);
  Batch& BatchFor(const Texture* texture, int mode);

  RenderDevice& m_device;
  std::unique_ptr<Impl> m_impl;
  RenderStats m_stats;
};

}  // namespace engine
