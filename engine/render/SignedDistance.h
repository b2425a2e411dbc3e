#pragma once
// Signed distances in pixels, negative inside: the shapes that sprites painted
// by code are made of (the built-in sprites, the game's icons).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::sdf {

using Shape = std::function<float(Vector2)>;

inline float Circle(Vector2 p, Vector2 centre, float radius) { return glm::length(p - centre) - radius; }

// A box of half size `half` centred on `centre`, its corners rounded by `radius`.
inline float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
  const Vector2 q = glm::abs(p - centre) - half + Vector2(radius);
  return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A capsule around the segment from a to b.
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

// Exact distance to a closed polygon, negative inside (even-odd rule).
inline float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vector2 e = v[j] - v[i], w = p - v[i];
    const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

}  // namespace engine::sdf
