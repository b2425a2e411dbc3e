#pragma once
// An editable curve of cubic Bezier segments, the kind common spline tools
// offer: knots with in and out handles, one segment between each pair of
// neighbouring knots. The chain keeps one running up its links and moves every
// knot each frame, so editing and reading it allocates nothing while the knot
// count stays the same (lengths are recomputed lazily, on the first read after
// a change).
//
// Handles are offsets from their knot. Segment i runs from knot i through
// knot i + outHandle and knot i+1 + inHandle to knot i+1, so zero handles give
// a straight segment and the whole line is then the polyline of its knots.
//
// Smooth handles (SmoothAllHandles, SmoothHandles):
//  - inside, out = -in = (next - previous) * smoothness / 3. At smoothness 0.5
//    the line is exactly the uniform Catmull-Rom spline of its knots, 0 gives
//    the polyline, 1 twice as round. In and out are opposite and equal, so the
//    line is C1 in its parameter t, not only in direction.
//  - at each end, the natural condition (no curvature at the end knot): the end
//    handle reaches half way to the neighbour's facing control point. With
//    only two knots both handles are a third of the chord (a straight line).
//    The ends do not take the smoothness.
// Unevenly spaced knots can overshoot, as with any uniform Catmull-Rom.
//
// Reading: t in [0, 1] over the whole line, each segment an equal share; or
// distance in metres along it, clamped to [0, Length()]. With no knots the
// line is the origin, with one knot that point; both have length 0 and the
// tangent (0, 1, 0), the way the chain's line runs. Bad input (a non-finite
// position, smoothness or parameter, an index out of range) logs one line and
// changes nothing (or reads as 0).
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/CubicCurve.h"

namespace engine {

struct LineKnot {
  Vector3 position{0, 0, 0};
  Vector3 inHandle{0, 0, 0};   // offset toward the previous knot's side
  Vector3 outHandle{0, 0, 0};  // offset toward the next knot's side
};

struct LineSample {
  Vector3 position{0, 0, 0};
  Vector3 tangent{0, 1, 0};  // unit
};

class LineShape {
 public:
  static constexpr float kDefaultSmoothness = 0.5f;

  void Clear();
  // Room for this many knots, so later adds do not allocate.
  void Reserve(std::size_t knotCount);

  // New knots have zero handles. Each returns false (and logs) on bad input.
  bool AddKnot(const Vector3& position);
  // index == KnotCount() appends.
  bool InsertKnot(std::size_t index, const Vector3& position);
  bool RemoveKnot(std::size_t index);
  bool RemoveLastKnot();
  // Moves a knot; its handles, being offsets, move with it.
  bool SetKnotPosition(std::size_t index, const Vector3& position);
  bool SetKnotHandles(std::size_t index, const Vector3& inHandle, const Vector3& outHandle);

  void ZeroAllHandles();
  // smoothness in [0, 1] (clamped, with a log line, when outside).
  void SmoothAllHandles(float smoothness = kDefaultSmoothness);
  bool SmoothHandles(std::size_t index, float smoothness = kDefaultSmoothness);

  std::size_t KnotCount() const { return m_knots.size(); }
  const std::vector<LineKnot>& Knots() const { return m_knots; }
  // A copy; an index out of range logs and gives a zero knot.
  LineKnot Knot(std::size_t index) const;

  // Metres along the line from its first knot to its last.
  float Length() const;
  // Distance of knot `index` along the line; past the end gives Length().
  float KnotDistance(std::size_t index) const;

  Vector3 PositionAt(float t) const;
  Vector3 TangentAt(float t) const;
  float DistanceAt(float t) const;

  Vector3 PositionAtDistance(float distance) const;
  Vector3 TangentAtDistance(float distance) const;
  LineSample SampleAtDistance(float distance) const;

 private:
  bool CheckIndex(std::size_t index, const char* operation) const;
  bool CheckPosition(const Vector3& position, const char* operation) const;
  float CheckSmoothness(float smoothness) const;
  void SmoothInside(std::size_t index, float smoothness);
  void SmoothEnd(std::size_t index);
  const CubicCurve& Curve() const;
  CubicCurve::Location LocateT(float t) const;
  CubicCurve::Location LocateDistance(float distance) const;
  LineSample SampleAt(const CubicCurve::Location& at) const;

  std::vector<LineKnot> m_knots;
  // Rebuilt from the knots on the first read after a change.
  mutable CubicCurve m_curve;
  mutable bool m_dirty = true;
};

}  // namespace engine
