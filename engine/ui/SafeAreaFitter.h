#pragma once
// Keeps its object's rectangle on the screen's safe area (Screen::safeArea):
// while it is enabled and active, the RectTransform beside it takes its
// anchors from the safe area at every layout, so content placed under it
// stays clear of a phone's notch and home indicator, through resizes and
// inset changes alike. Meant for a child of a canvas root: the anchors are
// the safe area's fractions of the screen. Its sizeDelta and
// anchoredPosition still add to them (leave them zero to fill the area).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class SafeAreaFitter : public Component {
 public:
  // The safe area as fractions of the screen: the anchors a fitted rectangle takes.
  static void SafeAnchors(Vector2& min, Vector2& max);

  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* Target() const;
};

}  // namespace engine
