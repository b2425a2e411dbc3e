#pragma once
// The showcase chain's skin: a tube bent each frame along a line through the
// links' centres, the way the game's chain wears its skin. After the links
// have moved (LateUpdate), the line's knots go onto the links, its handles are
// smoothed, and the rest tube (laid along +y) is bent onto it by the path
// deformer into the renderer's mesh.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/spline/LineShape.h"
#include "engine/spline/PathDeformer.h"

namespace showcase {

class ChainSkin : public engine::Component {
 public:
  // `restLength` is the tube's length along +y; `mesh` is the one drawn.
  void Setup(std::vector<engine::Transform*> links, const engine::Mesh& rest, float restLength,
             std::shared_ptr<engine::Mesh> mesh);

  const engine::LineShape& line() const { return m_line; }

  void LateUpdate() override;

 private:
  std::vector<engine::Ref<engine::Transform>> m_links;
  engine::LineShape m_line;
  engine::PathDeformer m_deformer;
  engine::PathMesh m_rest;
  engine::PathMesh m_bent;
  float m_restLength = 1.0f;
  std::shared_ptr<engine::Mesh> m_mesh;
};

}  // namespace showcase
