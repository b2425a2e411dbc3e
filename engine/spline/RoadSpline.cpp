#include "engine/spline/RoadSpline.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Knots closer than this to the previous one would give a zero knot span.
constexpr float kMinKnotGap = 1e-5f;

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3d ToDouble(const Vector3& v) { return Vector3d(v); }

// Spherical blend of two unit vectors; opposite vectors have no unique arc,
// so the nearer end wins.
Vector3 BlendDirections(const Vector3& a, const Vector3& b, float f) {
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  if (angle < 1e-3f) return glm::normalize(a + (b - a) * f);
  const float sine = std::sin(angle);
  if (sine < 1e-4f) return f < 0.5f ? a : b;
  return (std::sin((1 - f) * angle) * a + std::sin(f * angle) * b) / sine;
}

std::vector<RoadKnot> KnotsAt(const std::vector<Vector3>& positions) {
  std::vector<RoadKnot> knots(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) knots[i].position = positions[i];
  return knots;
}

}  // namespace

RoadSpline::RoadSpline(const std::vector<RoadKnot>& knots) { SetKnots(knots); }

RoadSpline::RoadSpline(const std::vector<Vector3>& positions) { SetKnots(positions); }

void RoadSpline::SetKnots(const std::vector<RoadKnot>& knots) { Build(knots); }

void RoadSpline::SetKnots(const std::vector<Vector3>& positions) { Build(KnotsAt(positions)); }

void RoadSpline::Build(const std::vector<RoadKnot>& knots) {
  m_knots.clear();
  for (std::size_t i = 0; i < knots.size(); ++i) {
    RoadKnot knot = knots[i];
    const std::string name = "RoadSpline: knot " + std::to_string(i);
    if (!IsFinite(knot.position)) {
      Log(name + " has a non-finite position; dropped");
      continue;
    }
    if (!m_knots.empty() && glm::length(knot.position - m_knots.back().position) < kMinKnotGap) {
      Log(name + " repeats the previous knot's position; dropped");
      continue;
    }
    const float upLength = IsFinite(knot.up) ? glm::length(knot.up) : 0.0f;
    if (!(upLength > 1e-6f) || !std::isfinite(upLength)) {
      Log(name + " has no usable up vector; using (0, 1, 0)");
      knot.up = Vector3(0, 1, 0);
    } else {
      knot.up /= upLength;
    }
    if (!std::isfinite(knot.roll)) {
      Log(name + " has a non-finite roll; using 0");
      knot.roll = 0;
    }
    if (!IsFinite(knot.tangent)) {
      Log(name + " has a non-finite tangent; using an automatic one");
      knot.tangent = Vector3(0);
    }
    m_knots.push_back(knot);
  }
  m_built = true;
  if (m_knots.size() < 2) {
    Log("RoadSpline: " + std::to_string(m_knots.size()) +
        " usable knot(s), at least 2 are needed; the road is a single point of length 0");
  }
  BuildSegments();
}

void RoadSpline::BuildSegments() {
  const std::size_t n = m_knots.size();
  m_curve.Resize(n >= 2 ? n - 1 : 0);
  if (n < 2) return;

  // Centripetal parametrisation: each segment spans sqrt(chord) of t.
  std::vector<double> spans(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    spans[i] = std::sqrt(glm::length(ToDouble(m_knots[i + 1].position - m_knots[i].position)));
  }
  std::vector<Vector3d> velocities(n);
  for (std::size_t i = 0; i < n; ++i) velocities[i] = KnotVelocity(i, spans);

  // Hermite derivatives are with respect to the segment's own u, hence * span.
  // A fixed tangent takes the segment's chord length (span squared) as its
  // magnitude on each side, which follows a circular arc closely; the two
  // sides then differ in speed but not in direction, so the curve stays C1 by
  // distance, which is how it is read.
  auto derivative = [&](std::size_t knot, std::size_t segment) {
    const Vector3d fixed = ToDouble(m_knots[knot].tangent);
    if (glm::length(fixed) > 1e-9) return glm::normalize(fixed) * (spans[segment] * spans[segment]);
    return velocities[knot] * spans[segment];
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    m_curve.SetHermite(i, ToDouble(m_knots[i].position), derivative(i, i), ToDouble(m_knots[i + 1].position),
                       derivative(i + 1, i));
  }
  m_curve.Rebuild();
}

// dP/dt at a knot, t being the centripetal parameter. Inside, the derivative of
// the parabola through the knot and its two neighbours (which is what
// Catmull-Rom's tangent is); at an end, the same parabola's end derivative.
Vector3d RoadSpline::KnotVelocity(std::size_t index, const std::vector<double>& spans) const {
  const std::size_t n = m_knots.size();
  auto slope = [&](std::size_t i) {
    return ToDouble(m_knots[i + 1].position - m_knots[i].position) / spans[i];
  };
  if (n == 2) return slope(0);
  if (index == 0) return slope(0) + (slope(0) - slope(1)) * (spans[0] / (spans[0] + spans[1]));
  if (index == n - 1) {
    return slope(n - 2) + (slope(n - 2) - slope(n - 3)) * (spans[n - 2] / (spans[n - 3] + spans[n - 2]));
  }
  const double h0 = spans[index - 1], h1 = spans[index];
  return (h1 * slope(index - 1) + h0 * slope(index)) / (h0 + h1);
}

float RoadSpline::KnotDistance(std::size_t index) const {
  if (m_knots.size() < 2) return 0;
  return static_cast<float>(m_curve.SegmentStart(index));
}

RoadSpline::Place RoadSpline::Find(float distance) const {
  if (!m_built && !m_warnedUnbuilt) {
    m_warnedUnbuilt = true;
    Log("RoadSpline: read before any knots were set; the road is a point at the origin");
  }
  if (!std::isfinite(distance)) {
    Log("RoadSpline: non-finite distance; using 0");
    distance = 0;
  }
  Place place;
  place.distance = std::clamp(static_cast<double>(distance), 0.0, m_curve.Length());
  place.at = m_curve.Locate(place.distance);
  return place;
}

Vector3 RoadSpline::TangentAt(const Place& place) const {
  const Vector3d forward(0, 0, 1);
  if (m_knots.size() < 2) return Vector3(forward);
  return Vector3(m_curve.Direction(place.at, forward));
}

Vector3 RoadSpline::UpAt(const Place& place, const Vector3& tangent) const {
  Vector3 up(0, 1, 0);
  float roll = 0;
  if (m_knots.size() == 1) {
    up = m_knots[0].up;
    roll = m_knots[0].roll;
  } else if (m_knots.size() >= 2) {
    const std::size_t i = place.at.segment;
    const double span = m_curve.SegmentLength(i);
    const double covered = span > 0 ? (place.distance - m_curve.SegmentStart(i)) / span : 0.0;
    const float f = static_cast<float>(std::clamp(covered, 0.0, 1.0));
    const RoadKnot& a = m_knots[i];
    const RoadKnot& b = m_knots[i + 1];
    up = BlendDirections(a.up, b.up, f);
    roll = a.roll + (b.roll - a.roll) * f;
  }
  // LookRotation makes the up orthogonal to the tangent (and copes with the two
  // being parallel); the roll then turns the frame about its forward axis.
  const Quaternion rolled = LookRotation(tangent, up) * Euler(0, 0, roll);
  return glm::normalize(engine::Up(rolled));
}

Vector3 RoadSpline::Position(float distance) const {
  const Place place = Find(distance);
  if (m_knots.size() == 1) return m_knots[0].position;
  return Vector3(m_curve.Position(place.at));
}

Vector3 RoadSpline::Tangent(float distance) const { return TangentAt(Find(distance)); }

Vector3 RoadSpline::Up(float distance) const {
  const Place place = Find(distance);
  return UpAt(place, TangentAt(place));
}

Quaternion RoadSpline::Rotation(float distance) const { return Sample(distance).rotation; }

RoadSample RoadSpline::Sample(float distance) const {
  const Place place = Find(distance);
  RoadSample sample;
  sample.position = m_knots.size() == 1 ? m_knots[0].position : Vector3(m_curve.Position(place.at));
  sample.tangent = TangentAt(place);
  sample.up = UpAt(place, sample.tangent);
  sample.rotation = LookRotation(sample.tangent, sample.up);
  return sample;
}

}  // namespace engine
