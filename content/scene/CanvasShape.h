#pragma once
// Keeps the interface's 1080 x 1920 layout whole on every screen shape.
//
// A canvas matched by width is 1080 units across on any screen; on a phone
// as tall as 9:16 or taller the extra height goes to the middle, but on a
// wider screen (a 3:4 tablet) it would be only 1440 units tall and the
// screens' panels would not fit. There the canvas matches the height
// instead: 1920 units up, the extra width to the sides. The scale chosen is
// the smaller of the two, so the reference layout always fits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace content {

class CanvasShape : public engine::Component {
 public:
  // The reference resolution that fits 1080 x 1920 into a screen of this size.
  static engine::Vector2 ReferenceFor(int widthPixels, int heightPixels);

  // Sets the canvas beside it for the current screen at once and then before
  // every frame's drawing, so resizes and rotations follow.
  void Awake() override;
  void LateUpdate() override;

 private:
  void Fit();
};

}  // namespace content
