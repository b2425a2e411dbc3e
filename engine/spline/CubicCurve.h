#pragma once
// A chain of cubic segments with an arc-length table, shared by RoadSpline and
// LineShape so both evaluate by distance the same way.
//
// Segment i is p(u) = c0 + c1 u + c2 u^2 + c3 u^3 for u in [0, 1]. Each segment
// is cut into kSubdivisions equal pieces of u; the length of each piece is
// integrated with 5-point Gauss-Legendre quadrature of |p'(u)| and summed into
// a cumulative table. Turning a distance into (segment, u) finds the piece by
// binary search, then solves for u inside it with Newton steps guarded by
// bisection, so positions land on the true arc length (to ~1e-9 of a road's
// length), not on a chord approximation.
//
// Everything inside is double precision: roads are hundreds of metres long and
// float sums would drift by more than the accuracy we promise.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using Vector3d = glm::dvec3;

class CubicCurve {
 public:
  // Pieces of u per segment in the length table.
  static constexpr std::size_t kSubdivisions = 16;

  // A point on the curve: segment index and parameter u in [0, 1].
  struct Location {
    std::size_t segment = 0;
    double u = 0;
  };

  // Keeps capacity: resizing back to a count held before does not allocate.
  void Resize(std::size_t segmentCount);
  std::size_t SegmentCount() const { return m_segments.size(); }

  // Hermite form: end points and end derivatives with respect to u.
  void SetHermite(std::size_t segment, const Vector3d& p0, const Vector3d& m0, const Vector3d& p1,
                  const Vector3d& m1);
  // Bezier form: end points and the two control points between them.
  void SetBezier(std::size_t segment, const Vector3d& p0, const Vector3d& c0, const Vector3d& c1,
                 const Vector3d& p1);

  // Recomputes the length table; call after changing segments.
  void Rebuild();

  double Length() const { return m_cumulative.empty() ? 0.0 : m_cumulative.back(); }
  // Distance at which a segment begins; SegmentStart(SegmentCount()) is Length().
  double SegmentStart(std::size_t segment) const;
  double SegmentLength(std::size_t segment) const;

  // Clamps the distance into [0, Length()]. At a knot the later segment wins,
  // except at the very end.
  Location Locate(double distance) const;
  // Distance along the curve of a location.
  double DistanceOf(const Location& at) const;

  Vector3d Position(const Location& at) const;
  Vector3d Derivative(const Location& at) const;
  Vector3d SecondDerivative(const Location& at) const;
  // Unit direction of travel. Where p' vanishes (a Bezier segment with zero
  // handles starts at rest) the second derivative gives the direction, then the
  // segment's chord, then `fallback`.
  Vector3d Direction(const Location& at, const Vector3d& fallback) const;

 private:
  struct Segment {
    Vector3d c0{0}, c1{0}, c2{0}, c3{0};
  };

  double Speed(const Segment& s, double u) const;
  double PieceLength(const Segment& s, double u0, double u1) const;
  double SolveU(const Segment& s, double u0, double u1, double lengthAtU0, double target) const;

  std::vector<Segment> m_segments;
  // kSubdivisions * SegmentCount() + 1 entries: distance at each piece boundary.
  std::vector<double> m_cumulative;
};

}  // namespace engine
