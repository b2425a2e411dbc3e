#pragma once
#include "game/core/Types.h"
#include "engine/render/Material.h"
#include "game/core/Accessor.h"

namespace game {

// Palettes, colour tweens and the blend-mode helpers. For now: the colour that
// cut-off links fade to.
class M_Color : public Manager<M_Color> {
 public:
  static constexpr const char* kSceneObjectName = "M_Color";

  Color deathColor{0.35f, 0.35f, 0.4f, 1.0f};
  float deathColorTime = 0.6f;  // seconds
};

}  // namespace game
