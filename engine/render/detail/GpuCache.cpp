/*
 * Mirrors CPU meshes and textures into OpenGL objects, keyed by uid and refreshed when the version
 * differs. A Use call looks the resource up, uploads it if needed and stamps the entry with the
 * current frame number; EndFrame compares those stamps to free idle copies, then advances the
 * number. Every call that creates, fills or deletes GL objects needs the owning context current,
 * the destructor included.
 */
#include "engine/render/detail/GpuCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Frames a copy may stay unused before it is freed.
constexpr std::uint64_t kEvictAfterFrames = 600;
// 3 position + 3 normal + 2 uv + 4 colour floats; it must match the sizes table and the insert
// order in the mesh Upload.
constexpr int kFloatsPerVertex = 12;

}  // namespace

GpuCache::~GpuCache() { ReleaseAll(); }

// Clearing the maps and zeroing m_white makes a second call harmless, so the destructor may follow
// an explicit release. Later Use calls simply upload again.
void GpuCache::ReleaseAll() {
  for (auto& [uid, entry] : m_meshes) {
    glDeleteVertexArrays(1, &entry.vao);
    glDeleteBuffers(1, &entry.vbo);
    glDeleteBuffers(1, &entry.ibo);
  }
  for (auto& [uid, entry] : m_textures) glDeleteTextures(1, &entry.id);
  if (m_white != 0) glDeleteTextures(1, &m_white);
  m_meshes.clear();
  m_textures.clear();
  m_white = 0;
}

const GpuCache::MeshEntry* GpuCache::UseMesh(const Mesh& mesh) {
  auto it = m_meshes.find(mesh.Uid());
  if (it == m_meshes.end() || it->second.version != mesh.Version()) {
    const std::string problem = mesh.Problem();
    if (!problem.empty()) {
      // A new entry here starts at 0 while stamps count from 1, so the first problem is always
      // logged.
      std::uint64_t& reported = m_reported[mesh.Uid()];
      if (reported != mesh.Version()) {
        reported = mesh.Version();
        Log("Mesh " + std::to_string(mesh.Uid()) + ": " + problem + "; not drawn");
      }
      // Returning before the emplace keeps an unfit mesh from gaining an entry. If an earlier
      // version was uploaded, that copy stays unstamped and ages out.
      return nullptr;
    }
    if (it == m_meshes.end()) it = m_meshes.emplace(mesh.Uid(), MeshEntry{}).first;
    Upload(it->second, mesh);
  }
  it->second.lastUsed = m_frame;
  // The map keeps its elements in place when it grows, so the pointer holds until EndFrame evicts
  // the entry or ReleaseAll runs.
  return &it->second;
}

void GpuCache::Upload(MeshEntry& entry, const Mesh& mesh) {
  if (entry.vao == 0) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vbo);
    glGenBuffers(1, &entry.ibo);
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    // The vertex array records this index buffer binding, which is why the refresh path below
    // rebinds only the array buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
      // Byte offsets come out as 0, 12, 24 and 32, within a stride of 48.
      offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
  } else {
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  }
  std::vector<float>& data = m_vertices;
  data.clear();
  data.reserve(mesh.positions.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vector3& p = mesh.positions[i];
    const Vector3 n = mesh.normals.empty() ? Vector3(0.0f, 1.0f, 0.0f) : mesh.normals[i];
    const Vector2 uv = mesh.uvs.empty() ? Vector2(0.0f) : mesh.uvs[i];
    const Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Unbinding stops a later index buffer bind from altering this mesh's vertex array.
  glBindVertexArray(0);
  entry.indexCount = static_cast<GLsizei>(mesh.indices.size());
  entry.centre = mesh.BoundsCentre();
  float farthest = 0.0f;
  for (const Vector3& p : mesh.positions) farthest = std::max(farthest, glm::dot(p - entry.centre, p - entry.centre));
  // Squared distances are compared and one root taken at the end: a farthest offset of (3, 4, 0)
  // gives 25, so radius 5.
  entry.radius = std::sqrt(farthest);
  entry.version = mesh.Version();
  ++uploadsThisFrame;
}

GLuint GpuCache::UseTexture(const Texture& texture) {
  if (texture.GetImage().Empty()) return WhiteTexture();
  auto it = m_textures.find(texture.Uid());
  if (it == m_textures.end()) it = m_textures.emplace(texture.Uid(), TextureEntry{}).first;
  // A fresh entry has version 0, which no stamp starts with, so it uploads here. An upload leaves
  // the texture bound on the active unit but a cache hit binds nothing, so callers must bind the
  // returned id themselves.
  if (it->second.version != texture.Version()) Upload(it->second, texture);
  it->second.lastUsed = m_frame;
  return it->second.id;
}

void GpuCache::Upload(TextureEntry& entry, const Texture& texture) {
  if (entry.id == 0) glGenTextures(1, &entry.id);
  const Image& image = texture.GetImage();
  // GL's first row is the bottom one; images are stored top row first.
  std::vector<std::uint8_t> flipped(image.Pixels().size());
  const std::size_t row = static_cast<std::size_t>(image.Width()) * 4;
  for (int y = 0; y < image.Height(); ++y) {
    // With height 3, destination row 0 takes source row 2 and row 2 takes row 0.
    const auto* src = image.Pixels().data() + static_cast<std::size_t>(image.Height() - 1 - y) * row;
    std::copy(src, src + row, flipped.data() + static_cast<std::size_t>(y) * row);
  }
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const bool linear = texture.Filter() == TextureFilter::Linear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The linear minifying filter reads mipmaps, and without a full chain the texture would be
  // incomplete. It runs after each upload because glTexImage2D replaces level 0 only.
  if (linear) glGenerateMipmap(GL_TEXTURE_2D);
  entry.version = texture.Version();
  ++uploadsThisFrame;
}

GLuint GpuCache::WhiteTexture() {
  if (m_white == 0) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, which this single-level texture lacks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return m_white;
}

void GpuCache::EndFrame() {
  for (auto it = m_meshes.begin(); it != m_meshes.end();) {
    // A copy last used in frame 1 survives the check in frame 601 (600 is not above the limit) and
    // goes in frame 602.
    if (m_frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = m_meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (m_frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
  ++m_frame;
  // Read the upload count before this call, which resets it.
  uploadsThisFrame = 0;
}

}  // namespace engine
