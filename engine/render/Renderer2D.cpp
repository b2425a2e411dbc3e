/*
 * Collects a frame's 2D quads on the CPU and draws them in one go at the end. The draw and mask
 * calls append finished vertices to one list and record runs of them as batches, each with a
 * texture and a stencil mode; no GL drawing happens until End uploads the list and replays the
 * batches in order. Clearing the masks is queued in the same list, so it takes effect between the
 * right draws. Begin must come before the frame's draws and End after them, since both empty the
 * shared lists.
 */
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GpuCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/ShaderProgram.h"
#include "engine/render/detail/TextLayoutCache.h"
#include "engine/render/detail/TextShading.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Positions arrive already transformed by AddPiece, so only the projection is left to apply. That
// is why quads with different transforms can share a draw call.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aExtra;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vParams;
out vec4 vExtra;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vParams = aParams;
  vExtra = aExtra;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// vParams.x is the kind: 0 sprite, 1 distance-field text, 2 mask shape.
// Sprites and masks: (kind, fill method, fill amount, origin + 4 if anticlockwise),
// vLocal is the point's place in the whole quad (0..1). Text: (kind, outline
// edge, -, -) with the outline colour in vExtra.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vParams;
in vec4 vExtra;
uniform sampler2D uTexture;
out vec4 outColor;
const float kPi = 3.14159265;
bool FilledAway() {
  int method = int(vParams.y + 0.5);
  float amount = vParams.z;
  int origin = int(vParams.w + 0.5);
  bool anticlockwise = origin >= 4;
  origin = origin - (anticlockwise ? 4 : 0);
  if (method == 1) return (origin == 1 ? 1.0 - vLocal.x : vLocal.x) > amount;
  if (method == 2) return (origin == 1 ? 1.0 - vLocal.y : vLocal.y) > amount;
  if (method == 3) {
    vec2 p = vLocal - 0.5;
    float a = atan(p.y, p.x);
    float start = origin == 0 ? -0.5 * kPi : origin == 1 ? 0.0 : origin == 2 ? 0.5 * kPi : kPi;
    float sweep = mod(anticlockwise ? a - start : start - a, 2.0 * kPi);
    return amount < 1.0 && sweep > amount * 2.0 * kPi;
  }
  return false;
}
void main() {
  vec4 color;
  if (vParams.x > 0.5 && vParams.x < 1.5) {
    color = DistanceFieldText(uTexture, vUv, vColor, vExtra, vParams.y);
  } else {
    if (FilledAway()) discard;
    color = texture(uTexture, vUv) * vColor;
    if (vParams.x > 1.5 && color.a < 0.5) discard;
  }
  if (color.a <= 0.002) discard;
  outColor = color;
}
)";

// Floats per vertex: position 2, uv 2, colour 4, local 2, params 4 and extra 4 make 18. AddPiece's
// insert, the attribute sizes in the constructor and the inputs of kVertex must all agree with it.
constexpr int kFloats = 18;

// Batch modes: how a run of quads meets the stencil.
enum Mode : int { kPlain = 0, kInside = 1, kOutside = 2, kMaskWrite = 3, kMaskClear = 4 };

// The shader's fill parameters of a quad (see kFragment); false when the fill
// leaves nothing to draw. A non-finite amount counts as full.
bool FillOf(const Quad2D& quad, Vector4& fill) {
  // The finite check comes first because std::clamp would pass a NaN straight through.
  const float amount = std::clamp(std::isfinite(quad.fillAmount) ? quad.fillAmount : 1.0f, 0.0f, 1.0f);
  // With no fill method the amount is ignored, so a quad with amount 0 still draws.
  if (quad.fillMethod != FillMethod::None && amount <= 0.0f) return false;
  // The method travels as its enum value, so the order of FillMethod must match the numbers tested
  // in FilledAway. Origin 2 anticlockwise is sent as 6, and the shader takes the 4 off again. For
  // Radial360 with amount 0.25, origin 2 and clockwise, the sweep starts at the top and is kept up
  // to a quarter turn, leaving the top right quarter.
  fill = Vector4(0.0f, static_cast<float>(quad.fillMethod), amount,
                 static_cast<float>(std::clamp(quad.fillOrigin, 0, 3) + (quad.fillClockwise ? 0 : 4)));
  return true;
}

int ModeOf(MaskInteraction mask) {
  switch (mask) {
    case MaskInteraction::None: return kPlain;
    case MaskInteraction::VisibleInsideMask: return kInside;
    case MaskInteraction::VisibleOutsideMask: return kOutside;
  }
  return kPlain;
}

// Sets the state a batch of this mode depends on, whichever mode ran before. kMaskClear does not
// come here; End handles it itself.
void ApplyMode(int mode) {
  if (mode == kPlain) {
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  if (mode == kMaskWrite) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0xFF);
    // The test passes everywhere and writes 1, so overlapping shapes merge into one marked area.
    // Fragments the shader discards write nothing, which is how the fill cut and the texture's
    // alpha shape the mask.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    return;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Masked quads test the marks but must not change them for the quads that follow.
  glStencilMask(0x00);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilFunc(mode == kInside ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
}

}  // namespace

// A run of consecutive vertices drawn with one texture and one mode; first and count are in
// vertices, not floats.
struct Renderer2D::Batch {
  const Texture* texture = nullptr;
  int mode = kPlain;
  GLint first = 0;
  GLsizei count = 0;
};

struct Renderer2D::Impl {
  ShaderProgram program;
  GLuint vao = 0;
  GLuint vbo = 0;
  bool ready = false;
  std::vector<float> vertices;
  std::vector<Batch> batches;
  TextLayoutCache layouts;
  bool masksClean = true;  // no shape marked since Begin / ClearMasks
};

Renderer2D::Renderer2D(RenderDevice& device) : m_device(device), m_impl(std::make_unique<Impl>()) {
  // Leaving here keeps ready false, which turns the later draw and mask calls into no-ops.
  if (!device.IsReady()) return;
  device.MakeCurrent();
  Impl& d = *m_impl;
  // The text function goes in front because GLSL needs it declared before kFragment's main calls
  // it.
  const std::string fragment = std::string(kDistanceFieldTextGlsl) + kFragment;
  d.ready = d.program.Build("sprite", device.Api(), kVertex, fragment.c_str());
  if (!d.ready) return;
  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vbo);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  // Component counts of locations 0 to 5. They give byte offsets 0, 8, 16, 32, 40 and 56 within a
  // stride of 72.
  const GLint sizes[6] = {2, 2, 4, 2, 4, 4};
  std::size_t offset = 0;
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kFloats * sizeof(float), reinterpret_cast<const void*>(offset));
    offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
  }
  glBindVertexArray(0);
}

Renderer2D::~Renderer2D() {
  // GL deletes names in whichever context is current, so this device's must be current first.
  m_device.MakeCurrent();
  if (m_impl->vao != 0) glDeleteVertexArrays(1, &m_impl->vao);
  if (m_impl->vbo != 0) glDeleteBuffers(1, &m_impl->vbo);
}

bool Renderer2D::IsReady() const { return m_impl->ready && m_device.IsReady(); }

void Renderer2D::Begin() {
  m_impl->vertices.clear();
  m_impl->batches.clear();
  m_impl->masksClean = false;  // the stencil may hold anything until cleared
}

// Gives the batch new vertices should join. Only the last one is considered, because joining an
// earlier one would break painter's order: textures A, A, B, A make three batches. The reference
// holds until another batch is pushed, so callers add only vertices while they use it.
Renderer2D::Batch& Renderer2D::BatchFor(const Texture* texture, int mode) {
  Impl& d = *m_impl;
  const GLint next = static_cast<GLint>(d.vertices.size() / kFloats);
  if (d.batches.empty() || d.batches.back().texture != texture || d.batches.back().mode != mode) {
    d.batches.push_back({texture, mode, next, 0});
  }
  return d.batches.back();
}

void Renderer2D::AddPiece(const Quad2D& quad, const Vector2& lo, const Vector2& hi, const Vector2& uvLo,
                          const Vector2& uvHi, float kind, const Vector4& fill, const Color& outline) {
  std::vector<float>& out = m_impl->vertices;
  const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  const Vector2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
  // A zero size is replaced by 1 so the division below stays finite.
  const Vector2 size(quad.size.x != 0.0f ? quad.size.x : 1.0f, quad.size.y != 0.0f ? quad.size.y : 1.0f);
  const Color& c = quad.color;
  // Two triangles, 0-1-2 and 0-2-3, so a piece adds 6 vertices or 108 floats.
  for (int k : {0, 1, 2, 0, 2, 3}) {
    const Vector4 p = quad.transform * Vector4(corners[k], 0.0f, 1.0f);
    // Measured against the whole quad, not this piece, so a fill cuts evenly across a nine-slice.
    // It is taken before the transform, so the cut turns with the quad.
    const Vector2 local = (corners[k] - quad.position) / size;
    out.insert(out.end(), {p.x, p.y, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a, local.x, local.y, kind, fill.y, fill.z,
                           fill.w, outline.r, outline.g, outline.b, outline.a});
  }
}

void Renderer2D::AddQuad(const Quad2D& quad, float kind, const Vector4& fill, const Color& outline) {
  const Vector2 lo = quad.position;
  const Vector2 hi = quad.position + quad.size;
  const Vector2 uvLo(quad.uvRect.x, quad.uvRect.y);
  const Vector2 uvHi(quad.uvRect.z, quad.uvRect.w);
  const Texture* t = quad.texture;
  // The texture size is divided by below, so it must be positive; without any border a single
  // piece does.
  const bool slice = quad.sliced && t != nullptr && t->Width() > 0 && t->Height() > 0 &&
                     (t->border.x > 0 || t->border.y > 0 || t->border.z > 0 || t->border.w > 0);
  if (!slice) {
    AddPiece(quad, lo, hi, uvLo, uvHi, kind, fill, outline);
    return;
  }
  // Split lines of a nine-slice along one axis: the margins keep their pixel
  // size unless the quad is too small for both, then they share it.
  auto splits = [&](float a, float b, float marginLo, float marginHi, float texSize, float uA, float uB,
                    float* pos, float* uv) {
    const float scale = std::max(quad.sliceScale, 0.0f);
    float m0 = marginLo * scale, m1 = marginHi * scale;
    const float length = std::abs(b - a);
    // Margins of 20 and 20 on a length of 30 give k = 0.75 and become 15 each. Both inner lines
    // then meet at 15 and the middle strip vanishes.
    if (m0 + m1 > length && m0 + m1 > 0.0f) {
      const float k = length / (m0 + m1);
      m0 *= k;
      m1 *= k;
    }
    // A quad of negative size runs from a down to b, so its margins step the other way.
    const float dir = b >= a ? 1.0f : -1.0f;
    pos[0] = a;
    pos[1] = a + dir * m0;
    pos[2] = b - dir * m1;
    pos[3] = b;
    uv[0] = uA;
    // The texture side uses the unscaled margin: 10 texels of a 40 wide texture end a quarter of
    // the way along the uv range, whatever sliceScale is.
    uv[1] = uA + (uB - uA) * marginLo / texSize;
    uv[2] = uB - (uB - uA) * marginHi / texSize;
    uv[3] = uB;
  };
  float xs[4], us[4], ys[4], vs[4];
  splits(lo.x, hi.x, t->border.x, t->border.z, static_cast<float>(t->Width()), uvLo.x, uvHi.x, xs, us);
  splits(lo.y, hi.y, t->border.y, t->border.w, static_cast<float>(t->Height()), uvLo.y, uvHi.y, ys, vs);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Strips without width or height come from zero margins or a squeezed middle and would only
      // add empty triangles.
      if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;
      AddPiece(quad, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, kind, fill,
               outline);
    }
  }
}

void Renderer2D::DrawQuad(const Quad2D& quad) {
  if (!IsReady() || quad.size.x == 0.0f || quad.size.y == 0.0f) return;
  Vector4 fill;
  if (!FillOf(quad, fill)) return;
  Batch& batch = BatchFor(quad.texture, ModeOf(quad.mask));
  const std::size_t before = m_impl->vertices.size();
  AddQuad(quad, 0.0f, fill, Color::Clear());
  // Counted from the list's growth, since a quad may add anything from one piece to nine, that is
  // up to 54 vertices.
  batch.count += static_cast<GLsizei>((m_impl->vertices.size() - before) / kFloats);
}

void Renderer2D::DrawRect(const Vector2& position, const Vector2& size, const Color& color) {
  Quad2D quad;
  quad.position = position;
  quad.size = size;
  quad.color = color;
  DrawQuad(quad);
}

void Renderer2D::DrawText(const FontAtlas& font, std::string_view text, const Vector2& position,
                          const TextStyle& style, const Matrix4& transform, MaskInteraction mask) {
  if (!IsReady() || !font.IsLoaded()) return;
  Impl& d = *m_impl;
  const std::vector<GlyphQuad>& glyphs = d.layouts.Layout(font, text, style);
  // Checked before BatchFor, so text without glyphs does not split a run of quads.
  if (glyphs.empty()) return;
  Batch& batch = BatchFor(&font.AtlasTexture(), ModeOf(mask));
  const std::size_t before = d.vertices.size();
  // AddPiece sends its own kind argument and ignores x here; y reaches the shader as the outline
  // edge.
  const Vector4 params(1.0f, font.OutlineEdge(style.outline), 0.0f, 0.0f);
  Quad2D quad;
  quad.transform = transform;
  quad.color = style.color;
  // Glyph corners are already offset by position, so the quad only carries transform and colour.
  // Its size just feeds the local coordinate, which the text branch of the shader does not read.
  quad.size = Vector2(1.0f);
  for (const GlyphQuad& g : glyphs) {
    AddPiece(quad, position + g.min, position + g.max, g.uvMin, g.uvMax, 1.0f, params, style.outlineColor);
  }
  batch.count += static_cast<GLsizei>((d.vertices.size() - before) / kFloats);
}

void Renderer2D::PushMask(const Quad2D& shape) {
  if (!IsReady()) return;
  Impl& d = *m_impl;
  // The first mask after Begin queues a clear; later ones add to the same marks. This happens
  // before the early returns below, so a closed hole still empties the stencil and quads drawn
  // outside the masks cover everything.
  if (!d.masksClean) ClearMasks();
  d.masksClean = true;
  if (shape.size.x == 0.0f || shape.size.y == 0.0f) return;  // a closed hole marks nothing
  Vector4 fill;
  if (!FillOf(shape, fill)) return;
  Batch& batch = BatchFor(shape.texture, kMaskWrite);
  const std::size_t before = d.vertices.size();
  // Kind 2 makes the shader discard alpha below 0.5, giving the mask a hard edge.
  AddQuad(shape, 2.0f, fill, Color::Clear());
  batch.count += static_cast<GLsizei>((d.vertices.size() - before) / kFloats);
}

void Renderer2D::ClearMasks() {
  if (!IsReady()) return;
  // Queued instead of cleared at once, so quads submitted earlier are still drawn against the old
  // marks. No draw can join this entry, because BatchFor is not asked for kMaskClear.
  m_impl->batches.push_back({nullptr, kMaskClear, 0, 0});
  m_impl->masksClean = true;
}

void Renderer2D::End() {
  m_stats = {};
  Impl& d = *m_impl;
  // Called ahead of the early return, so the layout cache is told of the frame's end even when
  // nothing is drawn.
  d.layouts.EndFrame();
  if (!IsReady() || d.batches.empty()) {
    d.batches.clear();
    d.vertices.clear();
    return;
  }
  GpuCache& cache = m_device.Cache();
  const float w = static_cast<float>(m_device.Width());
  const float h = static_cast<float>(m_device.Height());
  // Maps pixels to clip space with y up: on a 540 by 960 target the point (270, 480) lands at the
  // centre.
  const Matrix4 projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
  // Without a depth test the submission order alone decides what is on top.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Mirrored transforms and negative sizes reverse the winding, and culling could drop those
  // quads.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one so an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
  // + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  d.program.Use();
  glUniformMatrix4fv(d.program.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
  glUniform1i(d.program.Uniform("uTexture"), 0);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)), d.vertices.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : d.batches) {
    if (batch.mode == kMaskClear) {
      // glClear obeys the stencil write mask, and a masked batch before this one leaves it at 0,
      // which would make the clear do nothing.
      glStencilMask(0xFF);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
      continue;
    }
    if (batch.count == 0) continue;
    ApplyMode(batch.mode);
    // Multiplying by white leaves the vertex colour as it is, so plain rectangles need no shader
    // of their own.
    glBindTexture(GL_TEXTURE_2D, batch.texture != nullptr ? cache.UseTexture(*batch.texture) : cache.WhiteTexture());
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++m_stats.drawCalls;
    m_stats.triangles += batch.count / 3;
  }
  // Write masks are restored because glClear obeys them too: left off, the next frame's colour,
  // depth or stencil clear would have no effect.
  ApplyMode(kPlain);
  glStencilMask(0xFF);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  d.batches.clear();
  d.vertices.clear();
}

}  // namespace engine
