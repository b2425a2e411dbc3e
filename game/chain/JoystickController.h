#pragma once
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Accessor.h"
#include "game/base/Types.h"

namespace game {

// Reads the on-screen joystick every frame, shapes both axes by their tuning
// curves and writes the result into the current player's chain.
class JoystickController : public Manager<JoystickController> {
 public:
  static constexpr const char* kSceneObjectName = "JoystickController";

  engine::Ref<engine::Joystick> joystick;
  Vector2 direction{0.0f, 0.0f};  // the shaped direction of the last frame

  void Update() override;

 protected:
  void SetUp() override;  // hooks the joystick's real press and release into the game flow
};

}  // namespace game
