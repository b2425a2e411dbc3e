/*
 * Collects a frame's meshes, billboards and labels as items, then culls, sorts and draws them
 * together in End. Begin fixes the camera and light and empties the lists; Submit only records
 * pointers and a matrix, while billboards and labels are expanded at once into world-space
 * triangles in one shared vertex array. End measures each item, marks those that cannot show,
 * orders the rest by queue and distance, uploads the shared vertices once and issues one draw call
 * per remaining item. Meshes, materials and textures handed in must therefore stay alive until End
 * returns.
 */
#include "engine/render/Renderer3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GpuCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/ShaderProgram.h"
#include "engine/render/detail/TextLayoutCache.h"
#include "engine/render/detail/TextShading.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The normal leaves here unnormalised, since interpolation across a triangle would change its
// length anyway; the fragment stage normalises it. That stage adds two smooth steps for the light:
// a surface facing well away gets band 0, one with a cosine between 0.02 and 0.42 gets 0.55, and
// one above 0.56 gets 1. Fog grows with the square of the way through its range: with a range of
// 10 to 30, a point 20 away is halfway and takes 0.25 of the fog colour.
const char* kToonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Three bands (shadow, mid, lit) with soft edges; ambient from sky and ground;
// a rim that brightens silhouettes; a small highlight on the lit side.
const char* kToonFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uUnlit;
out vec4 outColor;
void main() {
  if (uUnlit > 0.5) {
    outColor = uColor * vColor;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPosition - vWorld);
  float ndl = dot(n, uToLight);
  float band = 0.55 * smoothstep(-0.12, 0.02, ndl) + 0.45 * smoothstep(0.42, 0.56, ndl);
  vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
  vec3 base = uColor.rgb * vColor.rgb;
  vec3 shade = ambient * 0.62 + uLightColor * (0.58 * band);
  float facing = max(dot(n, v), 0.0);
  float rim = smoothstep(0.62, 0.9, 1.0 - facing) * (0.10 + 0.22 * band);
  float highlight = smoothstep(0.955, 0.985, max(dot(n, normalize(uToLight + v)), 0.0)) * 0.28 * band;
  vec3 color = base * shade + (rim + highlight) * uLightColor;
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((length(uCameraPosition - vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, f * f);
  }
  outColor = vec4(color, uColor.a * vColor.a);
}
)";

// Billboards and labels share one vertex format, built on the CPU in world space.
const char* kDynamicVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in vec2 aParams;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
out vec2 vParams;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  vParams = aParams;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// aParams.x: 0 textured square, 1 distance-field text; aParams.y: outline edge.
const char* kDynamicFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
in vec2 vParams;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
  vec4 color = vParams.x > 0.5 ? DistanceFieldText(uTexture, vUv, vColor, vOutlineColor, vParams.y)
                               : texture(uTexture, vUv) * vColor;
  if (color.a <= 0.002) discard;
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((length(uCameraPosition - vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color.rgb = mix(color.rgb, uFogColor, f * f);
  }
  outColor = color;
}
)";

// Floats per vertex: position 3, texture coordinates 2, colour 4, outline colour 4, parameters 2.
// PushVertex, the attribute sizes in the constructor and the locations in kDynamicVertex must all
// agree with it.
constexpr int kDynamicFloats = 15;

// The six planes of a view-projection's clip volume, each (normal, offset)
// with the normal pointing inward (Gribb and Hartmann's rows).
struct Frustum {
  Vector4 planes[6];

  explicit Frustum(const Matrix4& m) {
    // glm stores matrices by column, so m[c][r] with a fixed r gathers a row.
    const auto row = [&m](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    for (int axis = 0; axis < 3; ++axis) {
      // A point is inside when -w <= x <= w in clip space. The left half, x + w >= 0, is the sum
      // of rows 3 and 0 dotted with the point; the right half, w - x >= 0, is their difference.
      // The same holds for y and z.
      planes[2 * axis] = row(3) + row(axis);
      planes[2 * axis + 1] = row(3) - row(axis);
    }
  }
  // False only when the whole sphere lies outside one of the planes.
  bool MayShow(const Vector3& centre, float radius) const {
    for (const Vector4& p : planes) {
      const Vector3 normal(p);
      // The planes are not normalised, so the radius is scaled by the normal's length instead:
      // with length 2 and radius 3 the sphere is out only below -6. A sphere beyond a corner can
      // pass all six tests, which costs a draw but never loses a visible item.
      if (glm::dot(normal, centre) + p.w < -radius * glm::length(normal)) return false;
    }
    return true;
  }
};

// The largest factor by which the model stretches any direction (a bound).
float LargestScale(const Matrix4& model) {
  // Each column is where the model sends one axis, so its dot product with itself is that axis's
  // squared scale. Scales 1, 2 and 3 give 1, 4 and 9, and one square root returns 3.
  const float x = glm::dot(Vector3(model[0]), Vector3(model[0]));
  const float y = glm::dot(Vector3(model[1]), Vector3(model[1]));
  const float z = glm::dot(Vector3(model[2]), Vector3(model[2]));
  return std::sqrt(std::max({x, y, z}));
}

// A material without the property counts as lit. Both culling and drawing ask here, so they agree
// on which surfaces take fog.
bool IsUnlit(const Material& m) { return m.HasInt("_Unlit") && m.GetInt("_Unlit") != 0; }

GLenum ToGl(int factor) {
  switch (static_cast<BlendFactor>(factor)) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;  // unreachable: Material refuses other numbers
}

// Colour channels blend by the material's factors; alpha always accumulates
// coverage, so a frame cleared opaque stays opaque in a screenshot.
void SetBlend(GLenum src, GLenum dst) { glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

// Front and back follow the clockwise winding that End sets with glFrontFace.
void SetCull(int mode) {
  if (mode == static_cast<int>(CullMode::Off)) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(mode == static_cast<int>(CullMode::Front) ? GL_FRONT : GL_BACK);
}

void PushVertex(std::vector<float>& out, const Vector3& p, const Vector2& uv, const Color& color,
                const Color& outline, float kind, float edge) {
  // The order must match the attribute layout set up in the constructor.
  out.insert(out.end(), {p.x, p.y, p.z, uv.x, uv.y, color.r, color.g, color.b, color.a, outline.r, outline.g,
                         outline.b, outline.a, kind, edge});
}

}  // namespace

struct Renderer3D::Item {
  enum class Kind { Mesh, Dynamic } kind = Kind::Mesh;
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4 model{1.0f};
  const Texture* texture = nullptr;  // dynamic items; nullptr draws white
  bool additive = false;
  GLint first = 0;  // dynamic items: vertex range
  // End sets this to -1 to mark an item of either kind as not to be drawn. Mesh items otherwise
  // leave it at 0, as their index count comes from the cache.
  GLsizei count = 0;
  int queue = kRenderQueueGeometry;
  Vector3 centre{0.0f};  // dynamic items; meshes take theirs from the cache
  float radius = 0.0f;   // of a sphere about the centre holding the whole item (dynamic items)
  // Squared distance from the camera to the centre, filled in by End; squares sort the same as the
  // lengths would.
  float distance = 0.0f;
  // Index in items at the time of adding, so no two items of a frame share it.
  std::size_t order = 0;
};

struct Renderer3D::Impl {
  ShaderProgram toon;
  ShaderProgram dynamic;
  GLuint dynamicVao = 0;
  GLuint dynamicVbo = 0;
  bool ready = false;
  CameraParams camera;
  DirectionalLight light;
  Matrix4 viewProjection{1.0f};
  std::vector<Item> items;
  // Vertices of all the frame's billboards and labels, end to end; each dynamic item owns one
  // range of it.
  std::vector<float> dynamicVertices;
  TextLayoutCache layouts;
  std::string lastCameraProblem;
  // Uniform locations of the toon program.
  GLint uModel = -1, uNormalMatrix = -1, uViewProjection = -1, uColor = -1, uUnlit = -1;
};

Renderer3D::Renderer3D(RenderDevice& device) : m_device(device), m_impl(std::make_unique<Impl>()) {
  // Leaves ready false, which makes the submitting methods return early and End draw nothing.
  if (!device.IsReady()) return;
  device.MakeCurrent();
  Impl& d = *m_impl;
  // GLSL needs a function declared before its use, so the text shading goes in front of the
  // fragment source that calls it.
  const std::string dynamicFragment = std::string(kDistanceFieldTextGlsl) + kDynamicFragment;
  d.ready = d.toon.Build("toon", device.Api(), kToonVertex, kToonFragment) &&
            d.dynamic.Build("billboard", device.Api(), kDynamicVertex, dynamicFragment.c_str());
  if (!d.ready) return;
  // These are set for each mesh drawn, so their locations are looked up once; the others are set
  // once per frame and found by name in End.
  d.uModel = d.toon.Uniform("uModel");
  d.uNormalMatrix = d.toon.Uniform("uNormalMatrix");
  d.uViewProjection = d.toon.Uniform("uViewProjection");
  d.uColor = d.toon.Uniform("uColor");
  d.uUnlit = d.toon.Uniform("uUnlit");
  glGenVertexArrays(1, &d.dynamicVao);
  glGenBuffers(1, &d.dynamicVbo);
  glBindVertexArray(d.dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, d.dynamicVbo);
  const GLint sizes[5] = {3, 2, 4, 4, 2};
  std::size_t offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    // The vertex array remembers this buffer and layout, so End only has to refill the buffer. The
    // stride is 60 bytes and the offsets run 0, 12, 20, 36, 52.
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kDynamicFloats * sizeof(float),
                          reinterpret_cast<const void*>(offset));
    offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
  }
  glBindVertexArray(0);
}

Renderer3D::~Renderer3D() {
  // GL deletes names in whichever context is current, so this device's context must be current
  // first.
  m_device.MakeCurrent();
  if (m_impl->dynamicVao != 0) glDeleteVertexArrays(1, &m_impl->dynamicVao);
  if (m_impl->dynamicVbo != 0) glDeleteBuffers(1, &m_impl->dynamicVbo);
}

bool Renderer3D::IsReady() const { return m_impl->ready && m_device.IsReady(); }

void Renderer3D::Begin(const CameraParams& camera, const DirectionalLight& light) {
  Impl& d = *m_impl;
  d.items.clear();
  // Emptied here and not in End; clearing keeps the capacity, so a steady scene stops allocating.
  d.dynamicVertices.clear();
  const std::string problem = CameraMath::Problem(camera);
  // A problem that lasts is logged once, not every frame. The text is stored even when empty, so
  // the same problem is logged again if it returns after a good frame.
  if (!problem.empty() && problem != d.lastCameraProblem) Log("Renderer3D: " + problem + "; using the default");
  d.lastCameraProblem = problem;
  d.camera = CameraMath::Sanitised(camera);
  d.light = light;
  // Uses the sanitised camera, and must follow it; the billboards' axes and the culling rely on
  // the same values.
  d.viewProjection = CameraMath::ProjectionMatrix(d.camera) * CameraMath::ViewMatrix(d.camera);
}

void Renderer3D::Submit(const Mesh& mesh, const Material& material, const Matrix4& model) {
  if (!IsReady() || mesh.indices.empty()) return;
  Item item;
  item.kind = Item::Kind::Mesh;
  item.mesh = &mesh;
  item.material = &material;
  item.model = model;
  item.queue = material.RenderQueue();
  // Taken before the push, so it equals the item's own index.
  item.order = m_impl->items.size();
  m_impl->items.push_back(item);
}

void Renderer3D::DrawBillboards(const std::vector<Billboard>& particles, const Texture* texture, bool additive) {
  if (!IsReady() || particles.empty()) return;
  Impl& d = *m_impl;
  const Quaternion rotation = glm::normalize(d.camera.rotation);
  // The quads are spanned by the camera's own right and up axes, so they lie parallel to the view
  // plane wherever the particle is.
  const Vector3 right = Right(rotation);
  const Vector3 up = Up(rotation);
  Item item;
  item.kind = Item::Kind::Dynamic;
  item.texture = texture;
  item.additive = additive;
  item.queue = kRenderQueueTransparent;
  // Counted in vertices, not floats: after two billboards the array holds 180 floats, so this item
  // starts at vertex 12.
  item.first = static_cast<GLint>(d.dynamicVertices.size() / kDynamicFloats);
  item.order = d.items.size();
  Vector3 sum(0.0f);
  const Color none = Color::Clear();
  for (const Billboard& b : particles) {
    const float angle = b.rotation * kDeg2Rad;
    const float half = b.size * 0.5f;
    // Turns the half-axes within that plane: at 90 degrees r becomes up and u becomes minus right,
    // a counter-clockwise turn as the camera sees it.
    const Vector3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
    const Vector3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
    const Vector3 corners[4] = {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) PushVertex(d.dynamicVertices, corners[k], uvs[k], b.color, none, 0.0f, 0.0f);
    sum += b.position;
  }
  item.count = static_cast<GLsizei>(particles.size() * 6);
  // The whole batch sorts as one item by its mean position, so particles of two systems are not
  // interleaved by depth. The list is not empty here, so the division is valid.
  item.centre = sum / static_cast<float>(particles.size());
  for (const Billboard& b : particles) {
    // A square's corner lies about 0.71 of its size from its middle, so adding the full size
    // covers it at any rotation.
    item.radius = std::max(item.radius, glm::length(b.position - item.centre) + b.size);
  }
  d.items.push_back(item);
}

void Renderer3D::DrawLabel(const FontAtlas& font, std::string_view text, const Matrix4& model, const TextStyle& style) {
  if (!IsReady() || !font.IsLoaded()) return;
  Impl& d = *m_impl;
  const std::vector<GlyphQuad>& glyphs = d.layouts.Layout(font, text, style);
  if (glyphs.empty()) return;
  Item item;
  item.kind = Item::Kind::Dynamic;
  item.texture = &font.AtlasTexture();
  item.queue = kRenderQueueTransparent;
  item.first = static_cast<GLint>(d.dynamicVertices.size() / kDynamicFloats);
  item.order = d.items.size();
  // The label's own origin, which need not be the middle of its text; the radius below grows to
  // the farthest glyph corner, so the sphere still holds the whole label.
  item.centre = Vector3(model[3]);
  const float edge = font.OutlineEdge(style.outline);
  for (const GlyphQuad& g : glyphs) {
    const Vector2 local[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
    const Vector2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const Vector3 world = Vector3(model * Vector4(local[k], 0.0f, 1.0f));
      // Kind 1 selects the distance-field branch of the shader, and the outline edge travels with
      // each vertex, so labels of different styles need no uniform changes.
      PushVertex(d.dynamicVertices, world, uvs[k], style.color, style.outlineColor, 1.0f, edge);
      item.radius = std::max(item.radius, glm::length(world - item.centre));
    }
  }
  item.count = static_cast<GLsizei>(glyphs.size() * 6);
  d.items.push_back(item);
}

void Renderer3D::End() {
  m_stats = {};
  Impl& d = *m_impl;
  // Called before the readiness check, so the layout cache sees the end of every frame, drawn or
  // not.
  d.layouts.EndFrame();
  if (!IsReady()) {
    d.items.clear();
    return;
  }
  GpuCache& cache = m_device.Cache();
  // Distances first (a mesh's centre comes from its GPU copy, uploading it if
  // needed), leaving out what cannot show: an item wholly outside the view,
  // or wholly past the fog's end, which would draw as the fog's own colour
  // (unlit surfaces take no fog, so they always stay).
  const Frustum frustum(d.viewProjection);
  // The same test as in the shaders: an end at or before the start means no fog, and then nothing
  // is culled by it.
  const bool fogged = m_fog.end > m_fog.start;
  for (Item& item : d.items) {
    Vector3 centre = item.centre;
    float radius = item.radius;
    bool takesFog = true;
    if (item.kind == Item::Kind::Mesh) {
      const GpuCache::MeshEntry* entry = cache.UseMesh(*item.mesh);
      if (entry == nullptr) {
        // An unfit mesh is skipped in the drawing loop but not counted as culled.
        item.count = -1;  // unfit mesh, already logged
        continue;
      }
      // The cached centre and radius are in the mesh's own space, so both are brought into world
      // space before the tests.
      centre = Vector3(item.model * Vector4(entry->centre, 1.0f));
      radius = entry->radius * LargestScale(item.model);
      takesFog = !IsUnlit(*item.material);
    }
    const Vector3 offset = centre - d.camera.position;
    item.distance = glm::dot(offset, offset);
    // A NaN compares false with everything, which would break the ordering std::sort requires.
    if (std::isnan(item.distance)) item.distance = std::numeric_limits<float>::max();  // keeps the order strict
    // Measures to the sphere's nearest point: at distance 50 with radius 5 that is 45, past a fog
    // end of 40, so the item goes; with radius 15 it is 35 and stays.
    const bool pastFog = fogged && takesFog && std::sqrt(item.distance) - radius > m_fog.end;
    if (pastFog || !frustum.MayShow(centre, radius)) {
      item.count = -1;
      ++m_stats.culled;
    }
  }
  // The submission order breaks every tie, so a plain sort keeps it as a
  // stable one would, without the temporary buffer stable_sort allocates.
  std::sort(d.items.begin(), d.items.end(), [](const Item& a, const Item& b) {
    // Opaque items go near to far so the depth test can reject what they hide; transparent ones go
    // far to near because each blends over what is behind it. At squared distances 4 and 9, the 4
    // draws first among opaque items and last among transparent ones.
    if (a.queue != b.queue) return a.queue < b.queue;
    const bool transparent = a.queue >= kRenderQueueTransparent;
    if (a.distance != b.distance) return transparent ? a.distance > b.distance : a.distance < b.distance;
    return a.order < b.order;
  });

  glEnable(GL_DEPTH_TEST);
  // An equal depth passes, so a surface drawn later at exactly the same depth shows over the
  // earlier one.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  // Stencil marks belong to the 2D pass's masks and must not limit this one.
  glDisable(GL_STENCIL_TEST);
  glFrontFace(GL_CW);  // see the winding rule in Mesh.h
  if (!d.dynamicVertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, d.dynamicVbo);
    // One upload serves all dynamic items, and it must come before the loop that draws ranges of
    // it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.dynamicVertices.size() * sizeof(float)),
                 d.dynamicVertices.data(), GL_STREAM_DRAW);
  }
  // The light's direction is the way it travels; the shader needs the way back towards it, to
  // compare with the normal.
  const Vector3 toLight = -glm::normalize(d.light.direction);
  const Vector3 lightColor = Vector3(d.light.color.r, d.light.color.g, d.light.color.b) * d.light.intensity;
  // A uniform belongs to the program in use, so the values both share have to be set on each.
  for (ShaderProgram* program : {&d.toon, &d.dynamic}) {
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, &d.viewProjection[0][0]);
    glUniform3fv(program->Uniform("uCameraPosition"), 1, &d.camera.position[0]);
    glUniform3f(program->Uniform("uFogColor"), m_fog.color.r, m_fog.color.g, m_fog.color.b);
    glUniform2f(program->Uniform("uFogRange"), m_fog.start, m_fog.end);
  }
  d.toon.Use();
  glUniform3fv(d.toon.Uniform("uToLight"), 1, &toLight[0]);
  glUniform3fv(d.toon.Uniform("uLightColor"), 1, &lightColor[0]);
  glUniform3f(d.toon.Uniform("uSky"), d.light.skyAmbient.r, d.light.skyAmbient.g, d.light.skyAmbient.b);
  glUniform3f(d.toon.Uniform("uGround"), d.light.groundAmbient.r, d.light.groundAmbient.g, d.light.groundAmbient.b);
  d.dynamic.Use();
  // Unit 0, the one DrawDynamicItem binds its texture to.
  glUniform1i(d.dynamic.Uniform("uTexture"), 0);

  for (const Item& item : d.items) {
    if (item.count < 0) continue;
    if (item.kind == Item::Kind::Mesh) {
      DrawMeshItem(item);
    } else {
      DrawDynamicItem(item);
    }
  }
  glBindVertexArray(0);
  // The last item may have turned depth writes off, and clearing the depth buffer obeys this mask,
  // so it is turned on again for later passes and frames.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  d.items.clear();
}

void Renderer3D::DrawMeshItem(const Item& item) {
  Impl& d = *m_impl;
  const GpuCache::MeshEntry* entry = m_device.Cache().UseMesh(*item.mesh);
  if (entry == nullptr || entry->indexCount == 0) return;
  const Material& m = *item.material;
  d.toon.Use();
  SetBlend(ToGl(m.GetInt("_SrcBlend")), ToGl(m.GetInt("_DstBlend")));
  glDepthMask(m.GetInt("_ZWrite") != 0 ? GL_TRUE : GL_FALSE);
  // Without a _Cull property the back faces are dropped.
  SetCull(m.HasInt("_Cull") ? m.GetInt("_Cull") : static_cast<int>(CullMode::Back));
  // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
  // multiplies normals by (0.5, 1, 1). The shader normalises the result.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix4fv(d.uModel, 1, GL_FALSE, &item.model[0][0]);
  glUniformMatrix3fv(d.uNormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  const Color c = m.MainColor();
  glUniform4f(d.uColor, c.r, c.g, c.b, c.a);
  glUniform1f(d.uUnlit, IsUnlit(m) ? 1.0f : 0.0f);
  glBindVertexArray(entry->vao);
  // The null pointer is an offset of zero into the index buffer that the vertex array remembers.
  glDrawElements(GL_TRIANGLES, entry->indexCount, GL_UNSIGNED_INT, nullptr);
  ++m_stats.drawCalls;
  m_stats.triangles += entry->indexCount / 3;
}

void Renderer3D::DrawDynamicItem(const Item& item) {
  Impl& d = *m_impl;
  GpuCache& cache = m_device.Cache();
  d.dynamic.Use();
  if (item.additive) {
    // Adding leaves the destination at full weight, so overlapping additive particles only
    // brighten.
    SetBlend(GL_SRC_ALPHA, GL_ONE);
  } else {
    SetBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  // Dynamic items are tested against depth but do not write it, so one transparent quad cannot cut
  // out another drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  // The shader multiplies texture and colour, so a white texture leaves the vertex colour as it is
  // and no separate program is needed.
  glBindTexture(GL_TEXTURE_2D, item.texture != nullptr ? cache.UseTexture(*item.texture) : cache.WhiteTexture());
  glBindVertexArray(d.dynamicVao);
  glDrawArrays(GL_TRIANGLES, item.first, item.count);
  ++m_stats.drawCalls;
  m_stats.triangles += item.count / 3;
}

}  // namespace engine
