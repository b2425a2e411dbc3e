#include "engine/tween/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Curve::Curve(std::initializer_list<Keyframe> keys) : m_keys(keys) { SortKeys(); }

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) { SortKeys(); }

void Curve::SortKeys() {
  std::stable_sort(m_keys.begin(), m_keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void Curve::AddKey(const Keyframe& key) {
  const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  m_keys.insert(at, key);
}

float Curve::Evaluate(float t) const {
  if (m_keys.empty()) return 0.0f;
  if (std::isnan(t)) return m_keys.front().value;
  // Last key first: at a step's own time the later key wins.
  if (t >= m_keys.back().time) return m_keys.back().value;
  if (t <= m_keys.front().time) return m_keys.front().value;

  // First key strictly after t; its predecessor starts the segment, so the
  // segment always has a positive length.
  const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                     [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  const float s = (t - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Curve Curve::Constant(float value) { return Curve{{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}}; }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would make an infinite slope; they make a step instead.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

}  // namespace engine
