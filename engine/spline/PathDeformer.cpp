#include "engine/spline/PathDeformer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Reflects v in the plane through the origin with normal n (n·n = nn > 0).
Vector3 Reflect(const Vector3& v, const Vector3& n, float nn) { return v - (2.0f * glm::dot(n, v) / nn) * n; }

// The part of v orthogonal to unit t, normalised; `fallback` if v is (nearly) along t.
Vector3 OrthogonalTo(const Vector3& v, const Vector3& t, const Vector3& fallback) {
  const Vector3 w = v - t * glm::dot(v, t);
  const float length = glm::length(w);
  return length > 1e-6f ? w / length : fallback;
}

// Any unit vector orthogonal to unit t.
Vector3 AnyOrthogonal(const Vector3& t) {
  const Vector3 axis = std::abs(t.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
  return glm::normalize(glm::cross(glm::cross(t, axis), t));
}

// Image of +x under the smallest rotation taking +y onto t.
Vector3 StartNormal(const Vector3& t) {
  const Vector3 y(0, 1, 0);
  if (glm::dot(y, t) < -0.99999f) return Vector3(1, 0, 0);  // half turn; about x keeps +x
  return OrthogonalTo(glm::rotation(y, t) * Vector3(1, 0, 0), t, AnyOrthogonal(t));
}

}  // namespace

void PathDeformer::SetScale(const Vector3& scale) {
  if (!IsFinite(scale)) {
    Log("PathDeformer: non-finite scale; kept the previous one");
    return;
  }
  m_scale = scale;
}

void PathDeformer::Deform(const LineShape& line, const PathMesh& rest, PathMesh& bent) {
  if (line.KnotCount() == 0) {
    if (!m_warnedNoKnots) Log("PathDeformer: the line has no knots; the mesh is left unbent");
    m_warnedNoKnots = true;
    bent.positions = rest.positions;  // copy-assign reuses the buffer once sized
    bent.normals = rest.normals;
    return;
  }
  m_warnedNoKnots = false;
  BuildStations(line);

  const std::size_t count = rest.positions.size();
  const bool withNormals = rest.normals.size() == count && count > 0;
  if (!withNormals && !rest.normals.empty()) {
    Log("PathDeformer: " + std::to_string(rest.normals.size()) + " normals for " + std::to_string(count) +
        " positions; normals not written");
  }
  bent.positions.resize(count);
  bent.normals.resize(withNormals ? count : 0);

  std::size_t badVertices = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3& v = rest.positions[i];
    if (!IsFinite(v)) {
      ++badVertices;
      bent.positions[i] = m_stations.front().position;
      if (withNormals) bent.normals[i] = m_stations.front().tangent;
      continue;
    }
    const Frame frame = FrameAt(v.y * m_scale.y);
    bent.positions[i] =
        frame.position + frame.normal * (v.x * m_scale.x) + frame.binormal * (v.z * m_scale.z);
    if (withNormals) bent.normals[i] = BendNormal(frame, rest.normals[i]);
  }
  if (badVertices > 0) {
    Log("PathDeformer: " + std::to_string(badVertices) +
        " non-finite rest position(s); placed at the line's start");
  }
}

void PathDeformer::BuildStations(const LineShape& line) {
  m_length = line.Length();
  const std::size_t segments = line.KnotCount() - 1;
  if (segments == 0 || !(m_length > 0)) {
    m_stations.resize(1);
    m_spacing = 0;
  } else {
    m_stations.resize(segments * kStationsPerSegment + 1);
    m_spacing = m_length / static_cast<float>(m_stations.size() - 1);
  }
  for (std::size_t i = 0; i < m_stations.size(); ++i) {
    const bool last = i + 1 == m_stations.size();
    const LineSample sample = line.SampleAtDistance(last ? m_length : static_cast<float>(i) * m_spacing);
    m_stations[i].position = sample.position;
    m_stations[i].tangent = sample.tangent;
  }

  m_stations[0].normal = StartNormal(m_stations[0].tangent);
  // Double reflection (Wang et al. 2008): reflect the frame in the plane
  // between two stations, then in the one that lines the reflected tangent up
  // with the next tangent. No twist is added, so the tube does not wring.
  for (std::size_t i = 1; i < m_stations.size(); ++i) {
    const Station& a = m_stations[i - 1];
    Station& b = m_stations[i];
    const Vector3 step = b.position - a.position;
    const float stepSq = glm::dot(step, step);
    Vector3 normal = a.normal, tangent = a.tangent;
    if (stepSq > 1e-12f) {
      normal = Reflect(normal, step, stepSq);
      tangent = Reflect(tangent, step, stepSq);
    }
    const Vector3 turn = b.tangent - tangent;
    const float turnSq = glm::dot(turn, turn);
    if (turnSq > 1e-12f) normal = Reflect(normal, turn, turnSq);
    b.normal = OrthogonalTo(normal, b.tangent, AnyOrthogonal(b.tangent));
  }
}

PathDeformer::Frame PathDeformer::FrameAt(float distance) const {
  Frame frame;
  const bool single = m_stations.size() == 1;
  if (single || distance <= 0 || distance >= m_length) {
    // Past an end (or on a line of no length): straight on along the end tangent.
    const bool atEnd = !single && distance >= m_length;
    const Station& s = atEnd ? m_stations.back() : m_stations.front();
    frame.position = s.position + s.tangent * (atEnd ? distance - m_length : distance);
    frame.tangent = s.tangent;
    frame.normal = s.normal;
  } else {
    const float x = distance / m_spacing;
    const std::size_t i = std::min(static_cast<std::size_t>(x), m_stations.size() - 2);
    const float f = x - static_cast<float>(i);
    const Station& a = m_stations[i];
    const Station& b = m_stations[i + 1];
    const float h = m_spacing;
    const float f2 = f * f, f3 = f2 * f;
    frame.position = (2 * f3 - 3 * f2 + 1) * a.position + (f3 - 2 * f2 + f) * h * a.tangent +
                     (-2 * f3 + 3 * f2) * b.position + (f3 - f2) * h * b.tangent;
    const Vector3 velocity = (6 * f2 - 6 * f) * a.position + (3 * f2 - 4 * f + 1) * h * a.tangent +
                             (-6 * f2 + 6 * f) * b.position + (3 * f2 - 2 * f) * h * b.tangent;
    const float speed = glm::length(velocity);
    const Vector3 blend = a.tangent + (b.tangent - a.tangent) * f;
    frame.tangent = speed > 1e-6f * h ? velocity / speed : glm::normalize(blend);
    frame.normal = OrthogonalTo(a.normal + (b.normal - a.normal) * f, frame.tangent, a.normal);
  }
  frame.binormal = glm::cross(frame.normal, frame.tangent);
  return frame;
}

Vector3 PathDeformer::BendNormal(const Frame& frame, const Vector3& normal) const {
  if (!IsFinite(normal)) return frame.normal;
  const Vector3& s = m_scale;
  // Cofactor of diag(s): transforms normals like the inverse transpose, even
  // for a flattening zero scale.
  const Vector3 scaled(normal.x * s.y * s.z, normal.y * s.x * s.z, normal.z * s.x * s.y);
  const Vector3 local = glm::length(scaled) > 1e-12f ? scaled : normal;
  const Vector3 world = frame.normal * local.x + frame.tangent * local.y + frame.binormal * local.z;
  const float length = glm::length(world);
  return length > 1e-12f ? world / length : frame.normal;
}

}  // namespace engine
