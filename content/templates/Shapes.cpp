/*
 * Creates placed objects and gives them something to draw. Paint and Share put a material or a
 * mesh behind a shared_ptr, and Draw hands such pointers to a new renderer, so several objects can
 * use one instance. Moved works on a plain mesh value, so it belongs before Share.
 */
#include "content/templates/Shapes.h"

#include <utility>

#include "engine/core/Transform.h"

namespace content {

engine::GameObject& Child(std::string name, engine::Transform* parent, const engine::Vector3& localPosition,
                          const engine::Quaternion& localRotation) {
  engine::GameObject& go = engine::GameObject::Create(std::move(name));
  if (parent) go.transform().SetParent(parent, false);
  // The parent is already set here, so position and rotation are relative to it.
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalRotation(localRotation);
  return go;
}

std::shared_ptr<engine::Material> Paint(std::string name, const engine::Color& color) {
  auto material = std::make_shared<engine::Material>(std::move(name));
  material->SetMainColor(color);
  return material;
}

std::shared_ptr<engine::Mesh> Share(engine::Mesh mesh) { return std::make_shared<engine::Mesh>(std::move(mesh)); }

// Takes the mesh by value: a caller's mesh keeps its positions unless it is moved in.
engine::Mesh Moved(engine::Mesh mesh, const engine::Vector3& offset) {
  for (engine::Vector3& p : mesh.positions) p += offset;
  mesh.MarkChanged();
  return mesh;
}

engine::MeshRenderer& Draw(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material) {
  engine::MeshRenderer& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
  return renderer;
}

}  // namespace content
