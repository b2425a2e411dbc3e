/*
 * Hands a level's look to whatever camera, renderer and light are current when it is enabled, and
 * moves followers to the main camera.
 */
#include "game/visuals/WorldLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace game {

// Nothing here repeats this each frame, so fields changed later need another Apply.
void WorldLook::OnEnable() { Apply(); }

void WorldLook::Apply() const {
  if (engine::Camera* camera = engine::Camera::main()) camera->SetBackgroundColor(background);
  if (engine::RenderSystem* render = engine::RenderSystem::Current()) render->SetFog(fog);
  if (engine::Light* sun = engine::Light::Active()) {
    sun->SetColor(light);
    sun->SetIntensity(lightIntensity);
    sun->SetAmbient(ambientSky, ambientGround);
  }
}

void FollowCamera::OnEnable() { Follow(); }

void FollowCamera::LateUpdate() { Follow(); }

void FollowCamera::Follow() {
  // Only the position is copied, so the object does not turn with the camera.
  if (const engine::Camera* camera = engine::Camera::main()) transform().SetPosition(camera->transform().position());
}

}  // namespace game
