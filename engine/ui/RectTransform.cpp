/*
 * Works out where a UI rectangle lies by recursion. Layout asks ParentLayout for the enclosing
 * layout, which calls the parent's Layout in turn until it reaches a canvas root or, outside a
 * canvas, the whole screen. The corner, hit-test and point-conversion queries each start from a
 * layout computed afresh; only the neighbour pointers are kept between calls. The setters that
 * take a vector drop non-finite values, because one bad number would spread through the matrices
 * to the children.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

bool IsFinite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Only the x/y part of the matrix matters on a screen-space canvas.
bool InverseTransform2D(const Matrix4& m, const Vector2& p, Vector2& out) {
  // The matrix is indexed by column first, so m[3] holds the translation. With scale 2 and
  // translation (100, 50), the point (120, 60) gives r = (20, 10), det = 4 and out = (10, 5).
  const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
  const float det = a * d - b * c;
  // The test is a negated "greater than" so that a NaN determinant is refused as well as one near
  // zero. It comes before out is written.
  if (!(std::abs(det) > 1e-12f)) return false;
  const Vector2 r = p - Vector2(m[3][0], m[3][1]);
  out = {(d * r.x - c * r.y) / det, (a * r.y - b * r.x) / det};
  return true;
}

Vector2 TransformPoint2D(const Matrix4& m, const Vector2& p) {
  const Vector4 q = m * Vector4(p.x, p.y, 0.0f, 1.0f);
  return {q.x, q.y};
}

// Scale (x, y) and rotation of the Transform, about the pivot.
Matrix4 LocalMatrix(const Transform& t, const Vector2& pivotPosition) {
  const Vector3 s = t.localScale();
  // The z scale is fixed at 1, so the Transform's own z scale has no effect on layout.
  return TrsMatrix(Vector3(pivotPosition, 0.0f), t.localRotation(), Vector3(s.x, s.y, 1.0f));
}

}  // namespace

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
  GameObject& go = GameObject::Create(std::move(name));
  if (parent) go.transform().SetParent(parent, false);
  return go.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(std::string name, RectTransform& parent) {
  return Create(std::move(name), &parent.transform());
}

bool RectTransform::Accept(const Vector2& value, const char* field) const {
  if (IsFinite(value)) return true;
  Log(std::string("RectTransform: ignored a non-finite ") + field + " on " + gameObject().name());
  return false;
}

Vector2 RectTransform::anchorMin() const {
  // The safe area is read at each call rather than copied into m_anchorMin, so the stored anchor
  // is intact when the fitter lets go.
  if (!m_fitsSafeArea) return m_anchorMin;
  Vector2 min, max;
  SafeAreaFitter::SafeAnchors(min, max);
  return min;
}

Vector2 RectTransform::anchorMax() const {
  if (!m_fitsSafeArea) return m_anchorMax;
  Vector2 min, max;
  SafeAreaFitter::SafeAnchors(min, max);
  return max;
}

void RectTransform::SetAnchorMin(const Vector2& value) {
  if (Accept(value, "anchorMin")) m_anchorMin = value;
}
void RectTransform::SetAnchorMax(const Vector2& value) {
  if (Accept(value, "anchorMax")) m_anchorMax = value;
}
// Each value is checked on its own: a non-finite min is dropped while a finite max still takes
// effect.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}
void RectTransform::SetPivot(const Vector2& value) {
  if (Accept(value, "pivot")) m_pivot = value;
}
void RectTransform::SetAnchoredPosition(const Vector2& value) {
  if (Accept(value, "anchoredPosition")) m_anchoredPosition = value;
}
void RectTransform::SetSizeDelta(const Vector2& value) {
  if (Accept(value, "sizeDelta")) m_sizeDelta = value;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  if (!std::isfinite(size)) {
    Log("RectTransform: ignored a non-finite size on " + gameObject().name());
    return;
  }
  RectLayout parent;
  const Vector2 parentSize = ParentLayout(parent) ? parent.rect.size() : Vector2(0.0f);
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  // Solves Layout's size formula for sizeDelta. In a parent 400 wide with anchors 0.25 and 0.75, a
  // size of 300 gives 300 - 400 * 0.5 = 100. With anchors apart, the length changes again when the
  // parent is resized later.
  m_sizeDelta[i] = size - parentSize[i] * (anchorMax()[i] - anchorMin()[i]);
}

const RectTransform::Neighbours& RectTransform::neighbours() const {
  const std::uint64_t version = Scene::structureVersion();
  // The raw pointers hold only while the structure version stands still, so it has to move
  // whenever a parent, its RectTransform or this object's Canvas comes or goes.
  if (version != m_neighboursVersion) {
    Transform* p = transform().parent();
    m_neighbours.parent = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    m_neighbours.canvas = GetComponent<Canvas>();
    m_neighboursVersion = version;
  }
  return m_neighbours;
}

RectTransform* RectTransform::parentRect() const { return neighbours().parent; }

Canvas* RectTransform::canvas() const {
  // Climbs through parents that have a RectTransform; a plain object in between ends the walk.
  // Only the topmost rectangle is asked for a Canvas, so one nested lower down is passed over.
  const RectTransform* top = this;
  while (RectTransform* p = top->parentRect()) top = p;
  return top->GetComponent<Canvas>();
}

bool RectTransform::ParentLayout(RectLayout& out) const {
  const Neighbours& n = neighbours();
  // The parent is tested before the canvas, so a Canvas below another rectangle is laid out like
  // an ordinary rectangle and not as a root.
  if (n.parent) {
    out = n.parent->Layout();
    return true;
  }
  if (n.canvas) return false;
  out = {Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), Matrix4(1.0f)};
  return true;
}

RectLayout RectTransform::CanvasRootLayout(const Canvas& canvas) const {
  const float factor = canvas.scaleFactor();
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // On a 1080 x 1920 screen with factor 2 and a centred pivot, the size is 540 x 960 units and the
  // left edge is at -270. The matrix takes that edge to -270 * 2 + 540 = 0, the screen's left
  // edge.
  const Vector2 size = screen / factor;
  const Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(m_pivot * screen, 0.0f)) *
                    glm::scale(Matrix4(1.0f), Vector3(factor, factor, 1.0f));
  return {Rect(-m_pivot * size, size), m};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vector2 lo = parentRect.min() + anchorMin() * parentRect.size();
  const Vector2 hi = parentRect.min() + anchorMax() * parentRect.size();
  return lo + (hi - lo) * m_pivot;
}

RectLayout RectTransform::Layout() const {
  RectLayout parent;
  // The dereference relies on ParentLayout returning false only when the canvas pointer is set.
  if (!ParentLayout(parent)) return CanvasRootLayout(*neighbours().canvas);
  const Vector2 size = (anchorMax() - anchorMin()) * parent.rect.size() + m_sizeDelta;
  const Vector2 pivotPosition = AnchorReference(parent.rect) + m_anchoredPosition;
  // The rectangle starts at -pivot * size, which puts the local origin on the pivot; scale and
  // rotation therefore turn about it. The parent's matrix stands on the left so that it applies
  // last.
  return {Rect(-m_pivot * size, size), AffineProduct(parent.localToScreen, LocalMatrix(transform(), pivotPosition))};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const RectLayout l = Layout();
  const Vector2 lo = l.rect.min(), hi = l.rect.max();
  const Vector2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  std::array<Vector3, 4> out;
  for (int i = 0; i < 4; ++i)
    out[static_cast<std::size_t>(i)] = Vector3(TransformPoint2D(l.localToScreen, local[i]), 0.0f);
  return out;
}

// For a rotated rectangle this is the enclosing box, larger than the shape itself: a 100 x 100
// square turned by 45 degrees gives about 141 x 141.
Rect RectTransform::screenRect() const {
  const auto corners = GetWorldCorners();
  Vector2 lo(corners[0]), hi(corners[0]);
  for (const Vector3& c : corners) {
    lo = glm::min(lo, Vector2(c));
    hi = glm::max(hi, Vector2(c));
  }
  return Rect(lo, hi - lo);
}

Vector2 RectTransform::pivotScreenPosition() const { return TransformPoint2D(Layout().localToScreen, Vector2(0.0f)); }

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& local) const {
  return InverseTransform2D(Layout().localToScreen, screenPoint, local);
}

// The point is taken into local space instead of being tested against screenRect, so a rotated
// rectangle is hit only on its real shape.
bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  const RectLayout l = Layout();
  Vector2 local;
  return InverseTransform2D(l.localToScreen, screenPoint, local) && l.rect.Contains(local);
}

bool RectTransform::MovePivotToScreenPoint(const Vector2& screenPoint) {
  RectLayout parent;
  Vector2 inParent;
  if (!ParentLayout(parent) || !InverseTransform2D(parent.localToScreen, screenPoint, inParent)) return false;
  // Layout adds anchoredPosition to the anchor reference, so the difference is what puts the pivot
  // there. The object's own scale and rotation don't matter, since they leave the pivot in place.
  // A canvas root has no parent layout and returns false above.
  m_anchoredPosition = inParent - AnchorReference(parent.rect);
  return true;
}

}  // namespace engine
