#pragma once
// The meshes of a world's look (Themes.h), built by code with their colours
// in the vertices, so that a whole stretch of scenery is one mesh drawn with
// one white material. Props stand on their local origin, y up, a few dozen
// triangles each; the sky is drawn unlit around the camera.
#include <cstdint>

#include "content/scene/Themes.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

// A small seeded generator of the scenery's own: the scenery never draws on
// the game's shared randomness, which the play depends on.
class SceneryDice {
 public:
  explicit SceneryDice(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9e3779b9u) {
    if (m_state == 0) m_state = 1;
  }
  float Next() {  // in [0, 1)
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state >> 8) / 16777216.0f;
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t m_state;
};

// A prop of `shape` at its own size, coloured from `rule`.
engine::Mesh PropMesh(const PropRule& rule);

// One post of an edge row, `height` metres tall; `towardRoad` is the level
// direction from its foot to the road (a lamp's arm reaches that way).
engine::Mesh EdgePostMesh(const EdgeRow& row, const engine::Vector3& towardRoad);
// A fence's two rails from one post to the next (both at their feet).
engine::Mesh FenceRailsMesh(const EdgeRow& row, const engine::Vector3& from, const engine::Vector3& to);

// A tall pole with a flag, for either side of the finish line; the flag
// flies toward `along` (the road's direction there).
engine::Mesh FinishFlagMesh(const engine::Color& flag, const engine::Vector3& along);

// The sky around a camera at its middle: a sphere of `radius` coloured from
// the horizon up, a ring of far hills, the clouds and the sun. Seeded, so a
// level's sky is the same every time.
engine::Mesh SkyMesh(const SkyLook& sky, float radius, unsigned seed);

// The mesh moved, turned about y by `yaw` degrees and scaled by `scale`
// (positions and normals).
engine::Mesh Placed(engine::Mesh mesh, const engine::Vector3& position, float yaw, float scale);

// Every vertex of the mesh in one colour.
engine::Mesh Coloured(engine::Mesh mesh, const engine::Color& color);

}  // namespace content
