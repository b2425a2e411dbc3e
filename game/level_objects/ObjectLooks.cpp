/*
 * Builds the visible side of level objects: child parts at local poses, meshes with their
 * materials, and an idle bob and spin. A part is made first, then drawn on and, where wanted,
 * animated.
 */
#include "game/level_objects/ObjectLooks.h"

#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game::looks {

engine::GameObject& Part(const char* name, engine::Transform& parent, const engine::Vector3& at,
                         const engine::Quaternion& turn) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalRotation(turn);
  return go;
}

engine::GameObject& Child(engine::GameObject& parent, const char* name, const Vector3& local) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(local);
  return go;
}

// Makes a mesh and material of its own at each call; the overload taking shared pointers lets
// several objects use one pair, with Paint supplying the material.
void Draw(engine::GameObject& go, engine::Mesh mesh, const Color& color, const char* materialName) {
  auto material = std::make_shared<engine::Material>(materialName);
  material->SetMainColor(color);
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::make_shared<engine::Mesh>(std::move(mesh)));
  renderer.SetSharedMaterial(std::move(material));
}

std::shared_ptr<engine::Material> Paint(std::string name, const Color& color) {
  auto material = std::make_shared<engine::Material>(std::move(name));
  material->SetMainColor(color);
  return material;
}

void Draw(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(std::move(mesh));
  renderer.SetSharedMaterial(std::move(material));
}

// Works on its own copy of the mesh, so the caller's stays put unless moved in. MarkChanged has to
// follow the direct edit of the positions.
engine::Mesh Moved(engine::Mesh mesh, const Vector3& offset) {
  for (Vector3& p : mesh.positions) p += offset;
  mesh.MarkChanged();
  return mesh;
}

void Animate(engine::GameObject& look, float bob, float bobPeriod, float spinPeriod) {
  engine::Animator& animator = look.AddComponent<engine::Animator>();
  // The name AnimationOffsetter relies on. Both motions take their phase from it, so an offset of
  // 10, which gives 0.5, shifts bob and spin alike by half of their own periods.
  animator.AddFloat("offset", 0.0f);
  engine::AnimatorMotion rise;
  rise.kind = engine::MotionKind::Bob;
  rise.amplitude = bob;
  rise.period = bobPeriod;
  rise.phaseParameter = "offset";
  animator.AddMotion(rise);
  engine::AnimatorMotion turn;
  turn.kind = engine::MotionKind::Spin;
  turn.period = spinPeriod;
  turn.phaseParameter = "offset";
  animator.AddMotion(turn);
}

}  // namespace game::looks
