#pragma once
// The light and the air of the world a level is set in: the colour behind
// everything, the fog far things fade into, the sun's light and the ambient
// light from the sky and the ground. A level carries one on its root and
// puts it on the scene when it comes into play, so each level shows its own
// world; the next level's puts its own in its place.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer3D.h"

namespace game {

class WorldLook : public engine::Component {
 public:
  engine::Color background{0.56f, 0.80f, 0.98f, 1.0f};  // the main camera's clear colour
  engine::Fog fog;
  engine::Color light{1.0f, 0.97f, 0.92f, 1.0f};
  float lightIntensity = 1.0f;
  engine::Color ambientSky{0.66f, 0.72f, 0.86f, 1.0f};
  engine::Color ambientGround{0.46f, 0.40f, 0.42f, 1.0f};

  void OnEnable() override;
  // Sets the camera, the render system's fog and the active light; what is
  // missing (a scene without a camera, a run without drawing) is passed over.
  void Apply() const;
};

// Keeps its object where the main camera is (a sky around it is never
// reached or left behind), after the camera has moved for the frame.
class FollowCamera : public engine::Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Follow();
};

}  // namespace game
