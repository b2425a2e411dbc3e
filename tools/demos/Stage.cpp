/*
 * Creates the objects a demo stands on and returns the camera and the shapes by reference, so a
 * scene builder can go on to add its own components. Each shape gets a new material and its own
 * copy of the mesh, so recolouring or bending one leaves the others as they were.
 */
#include "tools/demos/Stage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace demos::stage {

using namespace engine;

std::shared_ptr<Material> Paint(const std::string& name, const Color& color) {
  auto m = std::make_shared<Material>(name);
  m->SetMainColor(color);
  return m;
}

Camera& CameraLookingAt(const Vector3& eye, const Vector3& target, Transform* parent) {
  GameObject& go = GameObject::Create("Main Camera");
  if (parent != nullptr) go.transform().SetParent(parent, false);
  go.transform().SetLocalPosition(eye);
  // Both points are in the parent's frame, so their difference is a local direction. They must
  // differ, since a zero vector points nowhere.
  go.transform().SetLocalRotation(LookRotation(target - eye));
  Camera& camera = go.AddComponent<Camera>();
  camera.SetTaggedMain(true);
  camera.SetBackgroundColor(kSky);
  return camera;
}

void Sun(const Vector3& direction) {
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().SetRotation(LookRotation(direction));
  sun.AddComponent<Light>();
}

GameObject& Shape(const std::string& name, const Mesh& mesh, const Color& color, const Vector3& position) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.SetMesh(std::make_shared<Mesh>(mesh));
  r.SetSharedMaterial(Paint(name, color));
  return go;
}

}  // namespace demos::stage
