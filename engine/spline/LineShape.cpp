/*
 * Edits a chain of knots with Bezier handles and answers position, tangent and length queries on
 * the curve through them. Knot edits change m_knots and raise m_dirty; the first read that needs
 * the curve rebuilds it in Curve(), and later reads reuse it. A query by t or by distance is first
 * turned into a segment and a place within it, which SampleAt then evaluates. Handles do not
 * follow later edits by themselves, so smoothing has to be run again once knots have been added,
 * moved or removed.
 */
#include "engine/spline/LineShape.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3d ToDouble(const Vector3& v) { return Vector3d(v); }

// Reads as 0 (with a log line) when not finite.
float CheckedParameter(float value, const char* what) {
  if (std::isfinite(value)) return value;
  Log(std::string("LineShape: non-finite ") + what + "; using 0");
  return 0;
}

}  // namespace

void LineShape::Clear() {
  m_knots.clear();
  m_dirty = true;
}

void LineShape::Reserve(std::size_t knotCount) {
  m_knots.reserve(knotCount);
  m_curve.Resize(knotCount > 1 ? knotCount - 1 : 0);  // grows the curve's capacity too
  // The resized curve has segments with no knots behind them yet, so it must count as stale; the
  // next read sizes it back to the real knot count.
  m_dirty = true;
}

bool LineShape::AddKnot(const Vector3& position) {
  // InsertKnot tests the position again; testing it here first makes the log line name AddKnot.
  if (!CheckPosition(position, "AddKnot")) return false;
  return InsertKnot(m_knots.size(), position);
}

bool LineShape::InsertKnot(std::size_t index, const Vector3& position) {
  if (!CheckPosition(position, "InsertKnot")) return false;
  if (index > m_knots.size()) {
    Log("LineShape: InsertKnot index " + std::to_string(index) + " is past the end (" +
        std::to_string(m_knots.size()) + " knots); ignored");
    return false;
  }
  LineKnot knot;
  knot.position = position;
  // The neighbours keep their handles, which were aimed without the new knot. Indices from this
  // one on shift up by one.
  m_knots.insert(m_knots.begin() + static_cast<std::ptrdiff_t>(index), knot);
  m_dirty = true;
  return true;
}

bool LineShape::RemoveKnot(std::size_t index) {
  if (!CheckIndex(index, "RemoveKnot")) return false;
  m_knots.erase(m_knots.begin() + static_cast<std::ptrdiff_t>(index));
  m_dirty = true;
  return true;
}

bool LineShape::RemoveLastKnot() {
  // Tested here because size() - 1 would wrap round to a huge index on an empty line.
  if (m_knots.empty()) {
    Log("LineShape: RemoveLastKnot on a line with no knots; ignored");
    return false;
  }
  return RemoveKnot(m_knots.size() - 1);
}

bool LineShape::SetKnotPosition(std::size_t index, const Vector3& position) {
  if (!CheckIndex(index, "SetKnotPosition") || !CheckPosition(position, "SetKnotPosition")) return false;
  m_knots[index].position = position;
  m_dirty = true;
  return true;
}

bool LineShape::SetKnotHandles(std::size_t index, const Vector3& inHandle, const Vector3& outHandle) {
  if (!CheckIndex(index, "SetKnotHandles")) return false;
  if (!IsFinite(inHandle) || !IsFinite(outHandle)) {
    Log("LineShape: SetKnotHandles with a non-finite handle; ignored");
    return false;
  }
  m_knots[index].inHandle = inHandle;
  m_knots[index].outHandle = outHandle;
  m_dirty = true;
  return true;
}

void LineShape::ZeroAllHandles() {
  for (LineKnot& knot : m_knots) knot.inHandle = knot.outHandle = Vector3(0);
  m_dirty = true;
}

void LineShape::SmoothAllHandles(float smoothness) {
  smoothness = CheckSmoothness(smoothness);
  const std::size_t n = m_knots.size();
  // A lone knot has no neighbour to aim at, and with no knots n - 1 below would wrap round.
  if (n < 2) {
    ZeroAllHandles();
    return;
  }
  // Inside first: the ends lean on their neighbours' handles.
  for (std::size_t i = 1; i + 1 < n; ++i) SmoothInside(i, smoothness);
  SmoothEnd(0);
  SmoothEnd(n - 1);
  m_dirty = true;
}

bool LineShape::SmoothHandles(std::size_t index, float smoothness) {
  if (!CheckIndex(index, "SmoothHandles")) return false;
  smoothness = CheckSmoothness(smoothness);
  if (m_knots.size() < 2) {
    m_knots[index].inHandle = m_knots[index].outHandle = Vector3(0);
  } else if (index == 0 || index + 1 == m_knots.size()) {
    // Uses the neighbour's handles as they stand, so smooth the neighbour first when both are to
    // change.
    SmoothEnd(index);
  } else {
    SmoothInside(index, smoothness);
  }
  m_dirty = true;
  return true;
}

void LineShape::SmoothInside(std::size_t index, float smoothness) {
  // The handle runs parallel to the chord between the two neighbours, wherever this knot lies.
  // With neighbours at x = 0 and x = 6 and smoothness 0.5 it is 6 * 0.5 / 3 = 1, giving control
  // points 1 to either side of the knot.
  const Vector3 handle = (m_knots[index + 1].position - m_knots[index - 1].position) * (smoothness / 3.0f);
  m_knots[index].outHandle = handle;
  m_knots[index].inHandle = -handle;
}

// Zero second derivative at the end: the end's control point lies half way
// between the end knot and the neighbour's facing control point.
void LineShape::SmoothEnd(std::size_t index) {
  const std::size_t n = m_knots.size();
  LineKnot& knot = m_knots[index];
  // Here the neighbour is an end too, and its handle may not be smoothed yet, so only positions
  // are used. Knots at x = 0 and x = 3 both get out = 1 and in = -1, which puts the control points
  // at 1 and 2.
  if (n == 2) {
    const Vector3 third = (m_knots[1].position - m_knots[0].position) / 3.0f;
    knot.outHandle = third;
    knot.inHandle = -third;
    return;
  }
  if (index == 0) {
    // With this knot at x = 0, the neighbour at 6 and its inHandle -2, facing is 4 and outHandle
    // becomes 2, half way there.
    const Vector3 facing = m_knots[1].position + m_knots[1].inHandle;
    knot.outHandle = (facing - knot.position) * 0.5f;
    // No segment reads the outer handle of an end knot; mirroring it lets the line pass smoothly
    // through if a knot is later added beyond.
    knot.inHandle = -knot.outHandle;
  } else {
    const Vector3 facing = m_knots[n - 2].position + m_knots[n - 2].outHandle;
    knot.inHandle = (facing - knot.position) * 0.5f;
    knot.outHandle = -knot.inHandle;
  }
}

LineKnot LineShape::Knot(std::size_t index) const {
  if (!CheckIndex(index, "Knot")) return {};
  return m_knots[index];
}

float LineShape::Length() const { return static_cast<float>(Curve().Length()); }

float LineShape::KnotDistance(std::size_t index) const {
  return static_cast<float>(Curve().SegmentStart(index));
}

Vector3 LineShape::PositionAt(float t) const { return SampleAt(LocateT(t)).position; }

Vector3 LineShape::TangentAt(float t) const { return SampleAt(LocateT(t)).tangent; }

// t is shared out by segment count, not length: with two straight segments 1 and 3 long and zero
// handles, t = 0.5 is the middle knot, at distance 1 of 4.
float LineShape::DistanceAt(float t) const { return static_cast<float>(Curve().DistanceOf(LocateT(t))); }

Vector3 LineShape::PositionAtDistance(float distance) const {
  return SampleAt(LocateDistance(distance)).position;
}

Vector3 LineShape::TangentAtDistance(float distance) const {
  return SampleAt(LocateDistance(distance)).tangent;
}

LineSample LineShape::SampleAtDistance(float distance) const { return SampleAt(LocateDistance(distance)); }

bool LineShape::CheckIndex(std::size_t index, const char* operation) const {
  if (index < m_knots.size()) return true;
  Log(std::string("LineShape: ") + operation + " index " + std::to_string(index) + " is out of range (" +
      std::to_string(m_knots.size()) + " knots); ignored");
  return false;
}

bool LineShape::CheckPosition(const Vector3& position, const char* operation) const {
  if (IsFinite(position)) return true;
  Log(std::string("LineShape: ") + operation + " with a non-finite position; ignored");
  return false;
}

float LineShape::CheckSmoothness(float smoothness) const {
  // Must come before the range test: comparisons with NaN are false, so NaN would pass as valid.
  // Infinity also takes the default instead of being clamped.
  if (!std::isfinite(smoothness)) {
    Log("LineShape: non-finite smoothness; using 0.5");
    return kDefaultSmoothness;
  }
  if (smoothness < 0 || smoothness > 1) {
    Log("LineShape: smoothness " + std::to_string(smoothness) + " is outside [0, 1]; clamped");
    return std::clamp(smoothness, 0.0f, 1.0f);
  }
  return smoothness;
}

// The cache is mutable, so a const read after an edit writes to it; such a read must not overlap
// another on a different thread. m_dirty is cleared last, once the curve matches the knots.
const CubicCurve& LineShape::Curve() const {
  if (!m_dirty) return m_curve;
  const std::size_t n = m_knots.size();
  m_curve.Resize(n > 1 ? n - 1 : 0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const LineKnot& a = m_knots[i];
    const LineKnot& b = m_knots[i + 1];
    m_curve.SetBezier(i, ToDouble(a.position), ToDouble(a.position + a.outHandle),
                      ToDouble(b.position + b.inHandle), ToDouble(b.position));
  }
  m_curve.Rebuild();
  m_dirty = false;
  return m_curve;
}

CubicCurve::Location LineShape::LocateT(float t) const {
  const std::size_t segments = Curve().SegmentCount();
  if (segments == 0) return {};
  // The parameter is made finite before the clamp, which would let NaN through to the integer cast
  // below.
  const double x = std::clamp(static_cast<double>(CheckedParameter(t, "t")), 0.0, 1.0) *
                   static_cast<double>(segments);
  // With 3 segments, t = 0.5 gives x = 1.5, so segment 1 at 0.5. At t = 1, x is 3 and the min
  // keeps segment 2, read at its end, 1.0.
  const std::size_t segment = std::min(static_cast<std::size_t>(x), segments - 1);
  return {segment, x - static_cast<double>(segment)};
}

CubicCurve::Location LineShape::LocateDistance(float distance) const {
  return Curve().Locate(CheckedParameter(distance, "distance"));
}

LineSample LineShape::SampleAt(const CubicCurve::Location& at) const {
  LineSample sample;
  // Fewer than two knots make no segment to evaluate, so the curve is left alone and the sample
  // keeps its default tangent.
  if (m_knots.empty()) return sample;
  if (m_knots.size() == 1) {
    sample.position = m_knots[0].position;
    return sample;
  }
  const CubicCurve& curve = Curve();
  sample.position = Vector3(curve.Position(at));
  sample.tangent = Vector3(curve.Direction(at, Vector3d(0, 1, 0)));
  return sample;
}

}  // namespace engine
