#pragma once
// Angles and checks on vectors and rotations that tests and benchmarks share,
// in double precision so a check never fails on the rounding of the check.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace test_support {

// The angle between two directions, in degrees (0 to 180).
inline double AngleDegrees(const engine::Vector3& a, const engine::Vector3& b) {
  const glm::dvec3 da(a), db(b);
  const double c = glm::dot(da, db) / (glm::length(da) * glm::length(db));
  return std::acos(std::clamp(c, -1.0, 1.0)) * 57.29577951308232;
}

// The angle of the turn from one rotation to the other, in degrees (0 to
// 180); q and -q are the same rotation.
inline double AngleDegrees(const engine::Quaternion& a, const engine::Quaternion& b) {
  const double d = std::min(1.0, std::abs(static_cast<double>(glm::dot(glm::normalize(a), glm::normalize(b)))));
  return 2.0 * std::acos(d) * 57.29577951308232;
}

inline bool IsFinite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace test_support
