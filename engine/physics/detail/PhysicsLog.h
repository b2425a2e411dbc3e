#pragma once
// Private: the one log line that refuses a bad value, and the checks.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Refuse.h"

namespace engine::physics_detail {

inline bool IsFiniteValue(float v) { return std::isfinite(v); }
inline bool IsFiniteValue(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFiniteValue(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline std::string Describe(float v) { return RefusedValue(v); }
inline std::string Describe(const Vector3& v) { return RefusedValue(v); }

// "Rigidbody.SetMass on "Box": refused -1 (needs a finite mass > 0)", in the
// engine's one format for refused input.
inline void Refuse(std::string_view call, const GameObject& object, const std::string& value, std::string_view needs) {
  engine::Refuse(call, object.name(), value, needs);
}

}  // namespace engine::physics_detail
