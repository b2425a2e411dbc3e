#pragma once
// Draws a mesh with a material at its object's transform.
//
// Meshes and materials are shared handles: several renderers may draw one
// mesh with one material, and whoever still holds a handle keeps it alive, so
// nothing a renderer draws can disappear under it. `material()` is the
// renderer's own instance, cloned from the shared material on first use (or
// a default material when there is none); from then on the renderer draws
// with, and sharedMaterial() returns, that instance, and changing it changes
// this renderer only. Setting a new shared material drops the instance.
//
// A renderer is drawn while it is enabled and its object active in the
// hierarchy, with a mesh and a material. Nothing else is needed: no update
// runs, so idle renderers cost nothing per frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;

  const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

  const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own instance, made on first use.
  Material& material();
  std::shared_ptr<Material> materialHandle();
  bool hasOwnMaterial() const { return m_ownsInstance; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Mesh> m_mesh;
  std::shared_ptr<Material> m_material;
  bool m_ownsInstance = false;
};

}  // namespace engine
