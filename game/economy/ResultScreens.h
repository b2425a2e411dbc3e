#pragma once
// The components of the result screens: the complete screen with its stars
// and sliding panel, the fail screen's taunting line, and the button that
// wipes every saved value. The menu switcher shows and hides the screens;
// these react when they are enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/base/Types.h"

namespace game {

// The complete screen: its stars fill when it is first shown (and again
// from the completion routine, through M_Star).
class CompleteCanvas : public engine::Component {
 public:
  std::vector<engine::Ref<engine::UiImage>> starImagesYellow;  // filled one by one
  std::vector<engine::Ref<engine::UiImage>> starImagesTransp;  // the empty stars behind them
  engine::Ref<engine::Text> levelEndTextField;                 // the line chosen by the star count

  // Once per lifetime: the first time the screen is shown after a load.
  void Start() override;
};

// Slides the complete screen's panel in from startPos each time it shows.
class CompleteCanvasTweener : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransform;  // the panel
  Vector3 startPos{0.0f};                            // anchored position; x and y are used
  engine::Tween appearTween;

  static constexpr float kSlideSeconds = 0.75f;

  void OnEnable() override;
  // The panel rests at (0, 0) whether the slide finished or not.
  void OnDisable() override;
};

// The fail screen: a line drawn once per lifetime, so later failures show
// the same one until the scene is loaded again.
class FailCanvas : public engine::Component {
 public:
  engine::Ref<engine::Text> humiliationText;

  void Start() override;
};

class ResetButton : public engine::Component {
 public:
  // Deletes every stored value, then loads scene 0: a fresh game.
  void ResetScene();
};

}  // namespace game
