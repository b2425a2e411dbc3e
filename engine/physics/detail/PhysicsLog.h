#pragma once
// Private: the one log line that refuses a bad value, and the checks.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::physics_detail {

inline bool IsFiniteValue(float v) { return std::isfinite(v); }
inline bool IsFiniteValue(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFiniteValue(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline std::string Describe(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return std::to_string(v);
}
inline std::string Describe(const Vector3& v) {
  return "(" + Describe(v.x) + ", " + Describe(v.y) + ", " + Describe(v.z) + ")";
}

// "Rigidbody.SetMass on Box: ignored -1.000000 (needs a finite value > 0)"
inline void Refuse(std::string_view call, const GameObject& object, const std::string& value, std::string_view needs) {
  std::string line(call);
  line.append(" on ").append(object.name()).append(": ignored ").append(value).append(" (needs ");
  line.append(needs).append(")");
  Log(line);
}

}  // namespace engine::physics_detail
