#pragma once
// The engine's one place for vector and rotation conventions, so nobody meets
// GLM's own defaults by surprise.
//  - Axes: x right, y up, z forward (left-handed; the camera looks along +z).
//  - Euler angles are degrees applied about z, then x, then y: q = qy * qx * qz.
//    Read back, each angle lies in [0, 360).
//  - Rz turns +y toward -x, Rx turns +y toward +z, Ry turns +z toward +x.
//    Rx and Rz are GLM's right-handed rotations; Ry is GLM's too (it turns +z to +x).
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Degrees to radians in single precision, as the game's own formulas use.
inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  Vector4 ToVector() const { return {r, g, b, a}; }
  static Color FromVector(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline Color LerpColor(const Color& a, const Color& b, float t) {
  return Color::FromVector(glm::mix(a.ToVector(), b.ToVector(), t));
}

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

// q = qy * qx * qz: z first, then x, then y.
inline Quaternion Euler(const Vector3& degrees) {
  const Quaternion qx = glm::angleAxis(degrees.x * kDeg2Rad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(degrees.z * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

// Wraps an angle in degrees into [0, 360).
inline float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

// Inverse of Euler(): angles in [0, 360). For R = Ry(y) Rx(x) Rz(z):
// R[2][1] (row 1, col 2 in math notation) = -sin x, etc.
inline Vector3 ToEuler(const Quaternion& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. Math element Rij = m[j][i].
  const float r12 = m[2][1];
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R02, R22
    z = std::atan2(m[0][1], m[1][1]);  // R10, R11
  } else {
    // Gimbal lock: fold all of the turn into y.
    y = std::atan2(-m[0][2], m[0][0]);  // -R20, R00
    z = 0;
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

inline Vector3 Forward(const Quaternion& q) { return q * Vector3(0, 0, 1); }
inline Vector3 Up(const Quaternion& q) { return q * Vector3(0, 1, 0); }
inline Vector3 Right(const Quaternion& q) { return q * Vector3(1, 0, 0); }

// Normalised linear interpolation along the shorter arc.
inline Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t));
}

// Spherical interpolation along the shorter arc.
inline Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
inline Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0)) {
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

// translate(position) × rotate(rotation) × scale(scale), written out: the
// rotation's columns scaled, the position last. The same numbers as the
// general 4 × 4 products at a fraction of their cost.
inline Matrix4 TrsMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  return Matrix4(Vector4(r[0] * scale.x, 0.0f), Vector4(r[1] * scale.y, 0.0f), Vector4(r[2] * scale.z, 0.0f),
                 Vector4(position, 1.0f));
}

// parent × local for two affine matrices (last rows 0, 0, 0, 1), skipping
// the products with that row.
inline Matrix4 AffineProduct(const Matrix4& parent, const Matrix4& local) {
  const Vector3 x(parent[0]), y(parent[1]), z(parent[2]);
  Matrix4 out;
  for (int c = 0; c < 3; ++c) out[c] = Vector4(x * local[c].x + y * local[c].y + z * local[c].z, 0.0f);
  out[3] = Vector4(x * local[3].x + y * local[3].y + z * local[3].z + Vector3(parent[3]), 1.0f);
  return out;
}

}  // namespace engine
