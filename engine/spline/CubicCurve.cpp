/*
 * Evaluates a chain of cubics by distance travelled. SetHermite and SetBezier bring both forms to
 * the same power coefficients, and Rebuild integrates the speed along them into m_cumulative.
 * Locate, DistanceOf and the length queries read that table, so Rebuild must follow Resize and the
 * setters; the point and derivative queries need only the coefficients.
 */
#include "engine/spline/CubicCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

namespace {

// 5-point Gauss-Legendre on [0, 1]: exact for polynomials up to degree 9,
// which covers |p'| of a straight cubic exactly and a bent one to ~1e-10.
constexpr double kNodes[5] = {0.5 - 0.4530899229693320, 0.5 - 0.2692346550528415, 0.5,
                              0.5 + 0.2692346550528415, 0.5 + 0.4530899229693320};
// The weights sum to 1, so PieceLength only has to scale the sum by the width of its interval.
constexpr double kWeights[5] = {0.1184634425280945, 0.2393143352496832, 0.2844444444444444,
                                0.2393143352496832, 0.1184634425280945};

constexpr int kMaxSolveSteps = 16;

}  // namespace

void CubicCurve::Resize(std::size_t segmentCount) {
  m_segments.resize(segmentCount);
  // One more boundary than pieces: 2 segments need 33 entries. An empty curve has none, which
  // Length and SegmentStart read as 0.
  m_cumulative.resize(segmentCount == 0 ? 0 : segmentCount * kSubdivisions + 1);
}

void CubicCurve::SetHermite(std::size_t segment, const Vector3d& p0, const Vector3d& m0,
                            const Vector3d& p1, const Vector3d& m1) {
  ENGINE_ASSERT(segment < m_segments.size(), "segment index out of range");
  Segment& s = m_segments[segment];
  s.c0 = p0;
  s.c1 = m0;
  // c2 and c3 follow from p(1) = p1 and p'(1) = m1. In one dimension, 0 to 1 with both derivatives
  // 1 gives c2 = -2 + 3 - 1 = 0 and c3 = 1 - 2 + 1 = 0, a straight line.
  s.c2 = -3.0 * p0 - 2.0 * m0 + 3.0 * p1 - m1;
  s.c3 = 2.0 * p0 + m0 - 2.0 * p1 + m1;
}

void CubicCurve::SetBezier(std::size_t segment, const Vector3d& p0, const Vector3d& c0,
                           const Vector3d& c1, const Vector3d& p1) {
  ENGINE_ASSERT(segment < m_segments.size(), "segment index out of range");
  Segment& s = m_segments[segment];
  s.c0 = p0;
  // The end derivative is three times the handle, so a control point lying on its end point gives
  // zero speed there.
  s.c1 = 3.0 * (c0 - p0);
  s.c2 = 3.0 * (p0 - 2.0 * c0 + c1);
  s.c3 = -p0 + 3.0 * c0 - 3.0 * c1 + p1;
}

void CubicCurve::Rebuild() {
  if (m_segments.empty()) return;
  m_cumulative[0] = 0;
  // k runs on across segments, so the end of one and the start of the next share an entry.
  std::size_t k = 1;
  for (const Segment& s : m_segments) {
    for (std::size_t piece = 0; piece < kSubdivisions; ++piece, ++k) {
      const double u0 = static_cast<double>(piece) / kSubdivisions;
      const double u1 = static_cast<double>(piece + 1) / kSubdivisions;
      m_cumulative[k] = m_cumulative[k - 1] + PieceLength(s, u0, u1);
    }
  }
}

double CubicCurve::SegmentStart(std::size_t segment) const {
  if (m_cumulative.empty()) return 0;
  // An index past the end reads the last entry, so SegmentLength of such a segment is 0.
  return m_cumulative[std::min(segment, m_segments.size()) * kSubdivisions];
}

double CubicCurve::SegmentLength(std::size_t segment) const {
  return SegmentStart(segment + 1) - SegmentStart(segment);
}

CubicCurve::Location CubicCurve::Locate(double distance) const {
  const double length = Length();
  if (m_segments.empty() || !(length > 0)) return {};
  if (!(distance > 0)) return {0, 0.0};  // also catches NaN
  // Must come before the search, which would find no boundary beyond the full length and yield a
  // segment past the last.
  if (distance >= length) return {m_segments.size() - 1, 1.0};

  // First boundary beyond the distance; the piece before it holds the point.
  const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), distance);
  // Piece 19, for example, is segment 1, sub 3, with u between 3/16 and 4/16.
  const auto piece = static_cast<std::size_t>(it - m_cumulative.begin()) - 1;
  const std::size_t segment = piece / kSubdivisions;
  const std::size_t sub = piece % kSubdivisions;
  const double u0 = static_cast<double>(sub) / kSubdivisions;
  const double u1 = static_cast<double>(sub + 1) / kSubdivisions;
  return {segment, SolveU(m_segments[segment], u0, u1, m_cumulative[piece], distance)};
}

double CubicCurve::DistanceOf(const Location& at) const {
  if (m_segments.empty()) return 0;
  const std::size_t segment = std::min(at.segment, m_segments.size() - 1);
  const double u = std::clamp(at.u, 0.0, 1.0);
  // u = 0.3 gives 4.8, so piece 4, and the length from 0.25 to 0.3 is added to its boundary. u = 1
  // would give 16 and is held to 15.
  const std::size_t sub = std::min(static_cast<std::size_t>(u * kSubdivisions), kSubdivisions - 1);
  const double u0 = static_cast<double>(sub) / kSubdivisions;
  return m_cumulative[segment * kSubdivisions + sub] + PieceLength(m_segments[segment], u0, u);
}

Vector3d CubicCurve::Position(const Location& at) const {
  if (m_segments.empty()) return Vector3d(0);
  const Segment& s = m_segments[std::min(at.segment, m_segments.size() - 1)];
  const double u = at.u;
  return s.c0 + u * (s.c1 + u * (s.c2 + u * s.c3));
}

Vector3d CubicCurve::Derivative(const Location& at) const {
  if (m_segments.empty()) return Vector3d(0);
  const Segment& s = m_segments[std::min(at.segment, m_segments.size() - 1)];
  const double u = at.u;
  return s.c1 + u * (2.0 * s.c2 + u * 3.0 * s.c3);
}

Vector3d CubicCurve::SecondDerivative(const Location& at) const {
  if (m_segments.empty()) return Vector3d(0);
  const Segment& s = m_segments[std::min(at.segment, m_segments.size() - 1)];
  return 2.0 * s.c2 + 6.0 * at.u * s.c3;
}

Vector3d CubicCurve::Direction(const Location& at, const Vector3d& fallback) const {
  if (m_segments.empty()) return fallback;
  const Segment& s = m_segments[std::min(at.segment, m_segments.size() - 1)];
  // "Vanishing" is judged against the segment's own size, so tiny and huge
  // curves behave alike.
  const double scale = glm::length(s.c1) + glm::length(s.c2) + glm::length(s.c3);
  if (!(scale > 0)) return fallback;
  const double tiny = 1e-9 * scale;

  const Vector3d d1 = Derivative(at);
  if (glm::length(d1) > tiny) return glm::normalize(d1);
  // Near a rest point p'(u) ~ p''(u0) (u - u0): the sign depends on the side.
  const Vector3d d2 = SecondDerivative(at);
  // The nearer end is taken as the rest point. With c1 = 0, c2 = 3, c3 = -2, p'' is 6 at u = 0 but
  // -6 at u = 1, where motion is still forward, hence the minus.
  if (glm::length(d2) > tiny) return glm::normalize(at.u < 0.5 ? d2 : -d2);
  const Vector3d chord = s.c1 + s.c2 + s.c3;
  if (glm::length(chord) > tiny) return glm::normalize(chord);
  return fallback;
}

double CubicCurve::Speed(const Segment& s, double u) const {
  return glm::length(s.c1 + u * (2.0 * s.c2 + u * 3.0 * s.c3));
}

double CubicCurve::PieceLength(const Segment& s, double u0, double u1) const {
  const double h = u1 - u0;
  if (!(h > 0)) return 0;
  double sum = 0;
  for (int i = 0; i < 5; ++i) sum += kWeights[i] * Speed(s, u0 + h * kNodes[i]);
  return sum * h;
}

// Length grows with u at the rate Speed, so error / speed is the Newton step. The first guess
// assumes constant speed, which on a straight, even segment is already the answer.
double CubicCurve::SolveU(const Segment& s, double u0, double u1, double lengthAtU0,
                          double target) const {
  const double pieceLength = PieceLength(s, u0, u1);
  if (!(pieceLength > 0)) return u0;
  // Grows with the target, since rounding in the summed lengths does too.
  const double tolerance = 1e-12 * (1.0 + target);
  double lo = u0, hi = u1;
  double u = u0 + (u1 - u0) * std::clamp((target - lengthAtU0) / pieceLength, 0.0, 1.0);
  for (int step = 0; step < kMaxSolveSteps; ++step) {
    const double error = lengthAtU0 + PieceLength(s, u0, u) - target;
    if (std::abs(error) <= tolerance) break;
    (error > 0 ? hi : lo) = u;
    const double speed = Speed(s, u);
    // At zero speed `lo` fails the strict bracket test below, which forces a bisection.
    double next = speed > 0 ? u - error / speed : lo;
    // Newton may leave the bracket where the speed is near zero; bisect then.
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    u = next;
  }
  return u;
}

}  // namespace engine
