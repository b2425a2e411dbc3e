#pragma once
// A screen-space canvas: the root of a user-interface hierarchy.
//
// It is laid out for a reference resolution (portrait 1080 x 1920) and scaled
// to the screen by one factor that matches the width, so a canvas unit is
// Screen::width() / 1080 pixels and the root rectangle is the screen size
// divided by that factor: 1080 x 1920 on a 540 x 960 screen, 1080 x 2340 on a
// taller 1080 x 2340 one. Layouts anchored to the top or bottom stay on the
// screen's edges; the extra height goes to the middle.
//
// Drawing and hit-testing share one order (GraphicsInDrawOrder): root canvases
// by ascending sortOrder (equal orders keep their scene order), and inside a
// canvas its graphics in hierarchy order, each parent before its children,
// siblings in sibling order. Later means on top. A canvas placed under another
// canvas's rectangles is just a part of that canvas; its own sortOrder counts
// only when it is a root.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  // A new root object with a RectTransform and a Canvas.
  static Canvas& Create(std::string name);

  Canvas();
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Vector2 referenceResolution() const { return m_referenceResolution; }
  // Both sides positive and finite, or the call logs one line and changes nothing.
  void SetReferenceResolution(const Vector2& resolution);
  int sortOrder() const { return m_sortOrder; }
  void SetSortOrder(int order);

  // Pixels per canvas unit.
  float scaleFactor() const;
  // The root rectangle's size in canvas units.
  Vector2 rectSize() const;
  // The screen's safe area (Screen::safeArea) in canvas units, from the root
  // rectangle's bottom-left corner.
  Rect safeAreaRect() const;
  RectTransform* rectTransform() const;
  // True when no RectTransform lies above it.
  bool isRootCanvas() const;

  // Every graphic that is drawn now (enabled, active, under an enabled and
  // active root canvas), bottom first.
  static std::vector<Graphic*> GraphicsInDrawOrder();
  // Enabled, active root canvases, bottom first.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  // The same into lists the caller keeps: a caller that asks every frame
  // (hit-testing each pointer move) allocates nothing once they have grown.
  static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);
  static void GraphicsInDrawOrder(std::vector<Graphic*>& out, std::vector<Canvas*>& canvases);

 private:
  Vector2 m_referenceResolution{kReferenceWidth, kReferenceHeight};
  int m_sortOrder = 0;
};

}  // namespace engine
