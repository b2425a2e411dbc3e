#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Curve.h"
#include "game/base/Accessor.h"

namespace game {

// The game parameters set in the scene.
class M_Logic : public Manager<M_Logic> {
 public:
  static constexpr const char* kSceneObjectName = "M_Logic";

  bool isDevelopmentMode = false;  // the menu shows its development-only objects
  bool debugCameraTargets = false;
  bool multiPlayer = false;  // a second chain, the enemy, runs beside the player's
  bool runOnHold = false;    // the chain moves only while the joystick is held
  float movementSpeed = 10.0f;  // units per second, 0 to 20
  int startSize = 8;            // links a chain starts with, 5 to 40
  engine::Curve twistCurve;     // shapes the spring targets along the chain
  bool dependOnSize = false;
  bool isSkinned = false;  // the chain is drawn as one mesh bent along its line

  void SetUp() override;
};

}  // namespace game
