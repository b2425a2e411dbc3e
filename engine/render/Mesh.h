#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/detail/ResourceStamp.h"

namespace engine {

// Triangle mesh data on the CPU, in plain lists. Normals, uvs and colours are
// optional (empty) or one per position; indices come in threes.
//
// Winding: the world is left-handed, and a triangle (a, b, c) faces the side
// that cross(b - a, c - a) points to. Seen from that side it runs clockwise on
// screen, so the 3D pass culls counter-clockwise (back) faces. Every generator
// of MeshFactory follows this, with normals pointing out of the surface.
//
// After editing the lists call MarkChanged(): the GPU copy is keyed by Uid()
// and Version(), and only a new version is uploaded again.
class Mesh {
 public:
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;

  void MarkChanged() { m_stamp.Bump(); }
  std::uint64_t Uid() const { return m_stamp.Uid(); }
  std::uint64_t Version() const { return m_stamp.Version(); }

  // Empty when the lists fit together; otherwise one line saying why not
  // (such a mesh is not drawn).
  std::string Problem() const;
  std::size_t TriangleCount() const { return indices.size() / 3; }
  // Centre of the axis-aligned box around the positions (origin when empty).
  Vector3 BoundsCentre() const;
  // Smooth normals from the triangles' area-weighted face normals.
  void RecalculateNormals();
  // Appends another mesh's vertices and triangles (lists it lacks are filled
  // with defaults when this mesh has them, and the other way round).
  void Append(const Mesh& other);

 private:
  ResourceStamp m_stamp;
};

}  // namespace engine
