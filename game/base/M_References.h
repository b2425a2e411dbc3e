#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/base/Accessor.h"

namespace game {

// Shared scene references set in the scene.
class M_References : public Manager<M_References> {
 public:
  static constexpr const char* kSceneObjectName = "M_References";

  engine::Ref<engine::ParticleSystem> confettiParticle;  // a completed level
  engine::Ref<engine::ParticleSystem> coinParticle;      // money collected
  engine::Ref<engine::EventSystem> eventSystem;  // builds pointer data for a press made by code
  engine::Ref<engine::GameObject> handScene;       // the hand tutorial overlay
};

}  // namespace game
