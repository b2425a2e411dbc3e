#pragma once
// Private: conversions between the engine's GLM types and Bullet's (double
// precision, BT_USE_DOUBLE_PRECISION comes with the bullet-float64 package),
// and the comparison of poses the world's parts share.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/SpatialMath.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3d& v) { return {v.x, v.y, v.z}; }
inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaterniond& q) { return {q.x, q.y, q.z, q.w}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3d FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaterniond FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline Vector3 ToFloat(const Vector3d& v) { return Vector3(v); }
inline Quaternion ToFloat(const Quaterniond& q) {
  return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                    static_cast<float>(q.z));
}

// Equal to rounding (either sign of the quaternion).
inline bool SameRotation(const Quaterniond& a, const Quaterniond& b) { return std::abs(glm::dot(a, b)) > 1.0 - 1e-12; }

inline btTransform MakeTransform(const Vector3d& position, const Quaterniond& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::physics_detail
