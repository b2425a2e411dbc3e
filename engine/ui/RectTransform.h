#pragma once
// Layout of user-interface rectangles.
//
// A UI object is a GameObject with a RectTransform beside its Transform. The
// rectangle is placed inside its parent's rectangle by two anchors (fractions
// of the parent's size), a pivot (a fraction of its own size), the pivot's
// offset from the anchors (anchoredPosition) and the size it adds to the
// distance between the anchors (sizeDelta). Units are canvas units; the root
// Canvas maps them to screen pixels by its scale factor.
//
// The object's Transform contributes its local scale (x, y) and rotation,
// applied about the pivot and inherited by children; its local position is
// not used (the anchors place the rectangle). The canvas root ignores its own
// anchors, position and scale: it always covers the whole screen.
//
// Everything is computed on demand from the fields up to the canvas, so a
// change anywhere above is seen at once, and nothing is cached across frames.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Transform;

// An axis-aligned rectangle: x, y its lower-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Lower and left edges belong to the rectangle, upper and right ones do not,
  // so two rectangles that share an edge never both contain a point of it.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

enum class RectAxis { Horizontal, Vertical };

// A rectangle's local rectangle and the matrix that maps its local points
// (relative to the pivot, canvas units) to screen pixels.
struct RectLayout {
  Rect rect;
  Matrix4 localToScreen{1.0f};
};

class RectTransform : public Component {
 public:
  // A new active object with a RectTransform, under `parent` (local values kept).
  static RectTransform& Create(std::string name, Transform* parent = nullptr);
  static RectTransform& Create(std::string name, RectTransform& parent);

  // While a SafeAreaFitter holds the rectangle, the anchors are the safe
  // area's (SafeAreaFitter.h) and setting them changes only the stored ones.
  Vector2 anchorMin() const;
  Vector2 anchorMax() const;
  Vector2 pivot() const { return m_pivot; }
  Vector2 anchoredPosition() const { return m_anchoredPosition; }
  Vector2 sizeDelta() const { return m_sizeDelta; }
  // Non-finite values log one line and are ignored.
  void SetAnchorMin(const Vector2& value);
  void SetAnchorMax(const Vector2& value);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& value);
  void SetAnchoredPosition(const Vector2& value);
  void SetSizeDelta(const Vector2& value);
  // Makes the rectangle `size` units long on one axis, whatever the anchors are.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Set by a SafeAreaFitter on the same object while it is enabled.
  void SetFitsSafeArea(bool fits) { m_fitsSafeArea = fits; }
  bool fitsSafeArea() const { return m_fitsSafeArea; }

  // The local rectangle, relative to the pivot, in canvas units.
  Rect rect() const { return Layout().rect; }
  RectLayout Layout() const;
  Matrix4 localToScreenMatrix() const { return Layout().localToScreen; }

  // The RectTransform of the parent object, or nullptr.
  RectTransform* parentRect() const;
  // The root canvas this rectangle lies under (or is), or nullptr.
  Canvas* canvas() const;

  // Corners in screen pixels (the world of a screen-space canvas): bottom-left,
  // top-left, top-right, bottom-right; z is 0.
  std::array<Vector3, 4> GetWorldCorners() const;
  // Bounds of the corners in screen pixels.
  Rect screenRect() const;
  Vector2 pivotScreenPosition() const;

  bool ContainsScreenPoint(const Vector2& screenPoint) const;
  // The screen point in local coordinates (relative to the pivot). False, with
  // `local` untouched, when the rectangle is scaled to nothing.
  bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const;
  // Sets anchoredPosition so that the pivot lands on the screen point. False
  // when the parent is scaled to nothing.
  bool MovePivotToScreenPoint(const Vector2& screenPoint);

 private:
  // The layout this rectangle is placed in: the parent's, or the whole screen
  // in pixels for a rectangle outside any canvas. False for a canvas root.
  bool ParentLayout(RectLayout& out) const;
  RectLayout CanvasRootLayout(const Canvas& canvas) const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  bool Accept(const Vector2& value, const char* field) const;

  // The parent rectangle and this object's own canvas, looked up again only
  // when the hierarchy's structure has changed: a layout walks up through
  // them on every hit test.
  struct Neighbours {
    RectTransform* parent = nullptr;
    Canvas* canvas = nullptr;
  };
  const Neighbours& neighbours() const;

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_anchoredPosition{0.0f, 0.0f};
  Vector2 m_sizeDelta{100.0f, 100.0f};
  bool m_fitsSafeArea = false;
  mutable Neighbours m_neighbours;
  mutable std::uint64_t m_neighboursVersion = ~0ull;
};

}  // namespace engine
