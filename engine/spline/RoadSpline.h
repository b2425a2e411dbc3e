#pragma once
// The road: a smooth curve through knots in world space, evaluated by distance.
//
// The curve is a centripetal Catmull-Rom spline (knot spacing by the square
// root of the chord). It passes through every knot, has a continuous tangent
// (C1; curvature may jump at a knot), and unlike the uniform kind it does not
// form cusps or loops inside a segment when knots are unevenly spaced, as a
// road of long straights and short turns always has them. Its two ends follow the parabola
// through the first (last) three knots, so a run of knots on a circle starts
// and ends on the circle's tangent.
//
// Any knot may fix its direction of travel (RoadKnot::tangent). Use it where
// a long straight meets a tight turn: a local spline cannot tell that the turn
// begins exactly at the knot and bows the straight toward it (by 0.45 m for a
// 100 m straight into a radius-10 turn with knots every 15 degrees). It also
// lets road parts meet their neighbours heading the same way. The curve stays
// C1 by distance (the tangent is continuous through a fixed knot; only the
// parameter speed, which nobody sees, changes there).
//
// Evaluation is by distance along the curve in metres, clamped to
// [0, Length()], through an arc-length table (see CubicCurve.h): a road of
// 100 m straights and radius-10 turns places points to far better than 1e-3 m.
//
// Up: each knot carries an up vector and a roll. Between two knots the up is
// the spherical blend of theirs by the fraction of distance covered, made
// orthogonal to the tangent, then turned about the tangent by the blended
// roll. Roll is in degrees with the sense of an Euler z angle: Rotation() with
// roll r equals the unrolled rotation times Euler(0, 0, r), so a positive roll
// tips the road's up toward its left (-right). Where the up is parallel to the
// tangent (a vertical stretch) LookRotation's fallback picks the place.
//
// Bad knots (non-finite, or repeating the previous position) are dropped with
// one log line each; a bad up, roll or tangent falls back to (0, 1, 0), 0 or
// automatic. A spline with one knot is that point, with no knots the origin;
// both have length 0, face +z and log once when built (or when first read, if
// never given knots).
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/CubicCurve.h"

namespace engine {

struct RoadKnot {
  Vector3 position{0, 0, 0};
  // Need not be unit length; zero or non-finite means (0, 1, 0).
  Vector3 up{0, 1, 0};
  // Degrees about the tangent, applied after up (see above).
  float roll = 0;
  // Direction of travel through the knot, any length; zero means automatic.
  Vector3 tangent{0, 0, 0};
};

// Everything about one point of a road, computed together.
struct RoadSample {
  Vector3 position{0, 0, 0};
  Vector3 tangent{0, 0, 1};  // unit, the direction of travel
  Vector3 up{0, 1, 0};       // unit, orthogonal to tangent
  Quaternion rotation{1, 0, 0, 0};  // LookRotation(tangent, up)
};

class RoadSpline {
 public:
  RoadSpline() = default;
  explicit RoadSpline(const std::vector<RoadKnot>& knots);
  explicit RoadSpline(const std::vector<Vector3>& positions);

  // Replaces every knot and rebuilds the curve and its length table.
  void SetKnots(const std::vector<RoadKnot>& knots);
  void SetKnots(const std::vector<Vector3>& positions);

  // The knots kept after checking (ups normalised).
  const std::vector<RoadKnot>& Knots() const { return m_knots; }
  std::size_t KnotCount() const { return m_knots.size(); }

  // Metres along the curve from the first knot to the last.
  float Length() const { return static_cast<float>(m_curve.Length()); }
  // Distance of knot `index` along the curve; an index past the end gives Length().
  float KnotDistance(std::size_t index) const;

  Vector3 Position(float distance) const;
  Vector3 Tangent(float distance) const;
  Vector3 Up(float distance) const;
  Quaternion Rotation(float distance) const;
  // One lookup for position, tangent, up and rotation together.
  RoadSample Sample(float distance) const;

 private:
  // Where a distance falls: curve location and the clamped distance itself.
  struct Place {
    CubicCurve::Location at;
    double distance = 0;
  };

  void Build(const std::vector<RoadKnot>& knots);
  void BuildSegments();
  Vector3d KnotVelocity(std::size_t index, const std::vector<double>& spans) const;
  Place Find(float distance) const;
  Vector3 TangentAt(const Place& place) const;
  Vector3 UpAt(const Place& place, const Vector3& tangent) const;

  std::vector<RoadKnot> m_knots;
  CubicCurve m_curve;
  // Set by Build(), so a spline that was never given knots can say so once.
  bool m_built = false;
  mutable bool m_warnedUnbuilt = false;
};

}  // namespace engine
