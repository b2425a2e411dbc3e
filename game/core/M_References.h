#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Accessor.h"

namespace game {

// Shared scene references set in the scene. The particle systems join as
// their engine type is wired into the game scene.
class M_References : public Manager<M_References> {
 public:
  static constexpr const char* kSceneObjectName = "M_References";

  engine::Ref<engine::EventSystem> eventSystem;  // builds pointer data for a press made by code
  engine::Ref<engine::GameObject> handScene;       // the hand tutorial overlay
};

}  // namespace game
