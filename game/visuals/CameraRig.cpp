/*
 * Builds the manager, the main camera and the two marked targets in one pass, then stores
 * references to them in the manager. The creation order matters, because components may look up
 * their neighbours as soon as they are added.
 */
#include "game/visuals/CameraRig.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/visuals/CameraShake.h"
#include "game/visuals/DepthTexture.h"

namespace game {
namespace {

engine::GameObject& Child(std::string name, engine::Transform* parent) {
  engine::GameObject& go = engine::GameObject::Create(std::move(name));
  // A null parent skips this step and leaves the object where Create put it.
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

CameraTarget& MakeTarget(std::string name, engine::Transform& parent, const std::shared_ptr<engine::Mesh>& mesh,
                         const engine::Color& color) {
  engine::GameObject& go = Child(std::move(name), &parent);
  engine::MeshRenderer& marker = go.AddComponent<engine::MeshRenderer>();
  marker.SetMesh(mesh);
  // Each target gets its own material, since the two colours differ, while the mesh is shared
  // between them.
  auto paint = std::make_shared<engine::Material>("CameraTargetMarker");
  paint->SetMainColor(color);
  marker.SetSharedMaterial(std::move(paint));
  // Added after the renderer: the target's Awake searches for it and disables it unless debugging,
  // so in the other order a target waking at once would find no marker to hide.
  return go.AddComponent<CameraTarget>();
}

}  // namespace

M_Camera& CameraRig::Build(engine::Transform* parent) {
  engine::GameObject& managerObject = Child("M_Camera", parent);
  M_Camera& manager = managerObject.AddComponent<M_Camera>();

  engine::GameObject& cameraObject = Child("Main Camera", parent);
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetTaggedMain(true);
  camera.SetFieldOfView(kFieldOfView);
  camera.SetFarClipPlane(kFarClip);
  camera.SetNearClipPlane(kNearClip);
  // Needs the Camera already on this object, because the rig takes it on creation.
  FramingRig& rig = cameraObject.AddComponent<FramingRig>();
  cameraObject.AddComponent<DepthTexture>();
  // After the rig on the same object, so that it shakes the pose the rig chose.
  cameraObject.AddComponent<CameraShake>();

  engine::GameObject& targets = Child("CameraTargets", parent);
  const auto marker = std::make_shared<engine::Mesh>(engine::MeshFactory::Sphere(0.15f, 12, 6));
  // The foot target is created before the top one, and the adjuster lists targets in hierarchy
  // order.
  CameraTarget& down = MakeTarget("CameraTargetDown", targets.transform(), marker, {0.2f, 0.9f, 0.3f});
  CameraTarget& up = MakeTarget("CameraTargetUp", targets.transform(), marker, {0.9f, 0.3f, 0.2f});
  manager.mainCamera = camera;
  manager.framingRig = rig;
  manager.cameraTargetDown = down;
  manager.cameraTargetUp = up;
  // Last: outside a scene build it wakes at once and hands its targets to the rig.
  manager.cameraTargetAdjuster = targets.AddComponent<CameraTargetAdjuster>();
  return manager;
}

}  // namespace game
