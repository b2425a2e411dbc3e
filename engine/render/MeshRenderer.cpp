/*
 * Lists a renderer only while it is enabled, and gives it a private copy of its material the first
 * time one is asked for, with m_ownsInstance stopping later calls from cloning again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/detail/EnabledList.h"

namespace engine {

MeshRenderer::~MeshRenderer() { EnabledList<MeshRenderer>::Remove(this); }

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // Setting the handle already held changes nothing, so an own instance stays owned.
  if (material == m_material) return;
  m_material = std::move(material);
  m_ownsInstance = false;
}

Material& MeshRenderer::material() { return *materialHandle(); }

std::shared_ptr<Material> MeshRenderer::materialHandle() {
  if (!m_ownsInstance) {
    m_material = m_material ? std::shared_ptr<Material>(m_material->Clone()) : std::make_shared<Material>();
    m_ownsInstance = true;
  }
  return m_material;
}

}  // namespace engine
