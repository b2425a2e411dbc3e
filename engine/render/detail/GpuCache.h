#pragma once
// Internal to engine/render: the GPU copies of CPU-side meshes and textures,
// owned by the RenderDevice (they live and die with its context). Include from
// .cpp files only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/Gl.h"

namespace engine {

class Mesh;
class Texture;

class GpuCache {
 public:
  // Interleaved vertex layout of every uploaded mesh: position, normal, uv, colour.
  struct MeshEntry {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    Vector3 centre{0.0f};  // of the bounds, for far-to-near sorting
    float radius = 0.0f;   // of the sphere about `centre` that holds every position, for culling
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };
  struct TextureEntry {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };

  GpuCache() = default;
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The mesh's current GPU copy, uploading it first if it is new or changed;
  // nullptr (logged once per version) for a mesh whose lists do not fit.
  const MeshEntry* UseMesh(const Mesh& mesh);
  // The texture's current GPU copy; the white texture for an empty picture.
  GLuint UseTexture(const Texture& texture);
  // 1 x 1 opaque white, for untextured quads.
  GLuint WhiteTexture();

  // Ends a frame: copies unused for a while are freed (their owners are most
  // likely gone, and uids are never reused).
  void EndFrame();
  void ReleaseAll();

  int uploadsThisFrame = 0;
  std::size_t MeshCount() const { return m_meshes.size(); }
  std::size_t TextureCount() const { return m_textures.size(); }

 private:
  void Upload(MeshEntry& entry, const Mesh& mesh);
  void Upload(TextureEntry& entry, const Texture& texture);

  std::unordered_map<std::uint64_t, MeshEntry> m_meshes;
  std::unordered_map<std::uint64_t, TextureEntry> m_textures;
  // Last version of each unfit mesh already reported, so each is logged once.
  std::unordered_map<std::uint64_t, std::uint64_t> m_reported;
  GLuint m_white = 0;
  std::uint64_t m_frame = 1;
  // Interleaved vertices of the mesh being uploaded, kept so that a mesh
  // bent every frame (a chain's skin) uploads without allocating.
  std::vector<float> m_vertices;
};

}  // namespace engine
