#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Accessor.h"

namespace game {

// The user-interface canvas and the screen's proportions.
class M_Screen : public Manager<M_Screen> {
 public:
  static constexpr const char* kSceneObjectName = "M_Screen";

  engine::Ref<engine::RectTransform> canvasRect;  // the canvas's rectangle, set by the scene

  // Width and height of the canvas rectangle, in canvas units; (0, 0) without one.
  engine::Vector2 GetCanvasSize() const;
  // Screen height over width in whole pixels, the remainder dropped: a
  // 1080 x 1920 portrait screen gives 1, a landscape one 0.
  float GetScreenRatio() const;
};

}  // namespace game
