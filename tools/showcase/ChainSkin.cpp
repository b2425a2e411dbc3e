/*
 * Rebuilds a line through the living links each frame and writes the tube bent along it into the
 * shared mesh. Setup has to come first, as LateUpdate does nothing without a mesh.
 */
#include "tools/showcase/ChainSkin.h"

#include "engine/core/Transform.h"

namespace showcase {

using namespace engine;

void ChainSkin::Setup(std::vector<Transform*> links, const Mesh& rest, float restLength, std::shared_ptr<Mesh> mesh) {
  m_links.assign(links.begin(), links.end());
  m_rest.positions = rest.positions;
  m_rest.normals = rest.normals;
  m_restLength = restLength > 0.0f ? restLength : 1.0f;
  m_mesh = std::move(mesh);
  m_line.Reserve(links.size());
}

void ChainSkin::LateUpdate() {
  if (!m_mesh) return;
  m_line.Clear();
  for (const Ref<Transform>& link : m_links) {
    if (link != nullptr) m_line.AddKnot(transform().InverseTransformPoint(link->position()));
  }
  // One knot makes no line, so the mesh keeps its last shape.
  if (m_line.KnotCount() < 2) return;
  m_line.SmoothAllHandles();
  m_deformer.SetScale({1.0f, m_line.Length() / m_restLength, 1.0f});
  m_deformer.Deform(m_line, m_rest, m_bent);
  m_mesh->positions = m_bent.positions;
  m_mesh->normals = m_bent.normals;
  m_mesh->MarkChanged();
}

}  // namespace showcase
