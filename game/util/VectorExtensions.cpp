#include "game/util/VectorExtensions.h"

#include <cmath>

namespace game {

engine::Vector2 Vector2Extensions::Rotate(const engine::Vector2& v, float degrees) {
  const float r = degrees * engine::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

engine::Vector3 Vector3Extensions::RoundToInt(const engine::Vector3& v) {
  // nearbyint honours the default rounding mode, round-half-to-even.
  return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

}  // namespace game
