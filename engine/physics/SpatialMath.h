#pragma once
// Double-precision helpers for the chain solver: GLM's dvec3 / dmat3 / dquat
// (through engine/core/Math.h, so GLM is configured the engine's way) plus the
// few spatial (6-D) pieces of an articulated-body solve.
//
// Spatial convention used here: a motion is [angular; linear] and a force is
// [moment; force], both with world-aligned axes and referred to a point of the
// body. Moving the reference point by r (from A to B = A + r) maps a motion by
// X = [1 0; -r~ 1] (v_B = v_A + w x r) and a force at B back to A by X^T
// (n_A = n_B + r x f). r~ is the cross-product matrix: r~ v = r x v.
// glm matrices are column-major: m[c] is column c.
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

using Vector3d = glm::dvec3;
using Matrix3d = glm::dmat3;
using Quaterniond = glm::dquat;

inline bool IsFinite(double v) { return std::isfinite(v); }
inline bool IsFinite(const Vector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quaterniond& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline Quaterniond ToDouble(const Quaternion& q) { return Quaterniond(q.w, q.x, q.y, q.z); }
inline Vector3d ToDouble(const Vector3& v) { return Vector3d(v); }

// r~ (the matrix of v -> r x v).
inline Matrix3d Skew(const Vector3d& r) {
  return Matrix3d(Vector3d(0, r.z, -r.y), Vector3d(-r.z, 0, r.x), Vector3d(r.y, -r.x, 0));
}
// r~ M, without forming r~: each column crossed with r.
inline Matrix3d CrossLeft(const Vector3d& r, const Matrix3d& m) {
  return Matrix3d(glm::cross(r, m[0]), glm::cross(r, m[1]), glm::cross(r, m[2]));
}
// M r~, without forming r~.
inline Matrix3d CrossRight(const Matrix3d& m, const Vector3d& r) {
  return Matrix3d(r.z * m[1] - r.y * m[2], r.x * m[2] - r.z * m[0], r.y * m[0] - r.x * m[1]);
}
// R diag(d) R^T: a body-frame diagonal inertia turned into world axes.
inline Matrix3d RotateDiagonal(const Matrix3d& r, const Vector3d& d) {
  // Entry (i, j) = sum_k d_k R_ik R_jk; R_ik is r[k][i].
  const Vector3d dx = d * Vector3d(r[0][0], r[1][0], r[2][0]);  // d_k R_0k
  const Vector3d dy = d * Vector3d(r[0][1], r[1][1], r[2][1]);
  const Vector3d rz(r[0][2], r[1][2], r[2][2]);
  const double xx = dx.x * r[0][0] + dx.y * r[1][0] + dx.z * r[2][0];
  const double xy = dx.x * r[0][1] + dx.y * r[1][1] + dx.z * r[2][1];
  const double xz = glm::dot(dx, rz);
  const double yy = dy.x * r[0][1] + dy.y * r[1][1] + dy.z * r[2][1];
  const double yz = glm::dot(dy, rz);
  const double zz = glm::dot(d * rz, rz);
  return Matrix3d(Vector3d(xx, xy, xz), Vector3d(xy, yy, yz), Vector3d(xz, yz, zz));
}
inline Matrix3d Symmetrize(const Matrix3d& m) { return 0.5 * (m + glm::transpose(m)); }
inline Matrix3d AddDiagonal(Matrix3d m, double d) {
  m[0][0] += d;
  m[1][1] += d;
  m[2][2] += d;
  return m;
}

// The symmetric matrix with entries dot(x column i, y column j), i.e. x^T y,
// for x^T y known to be symmetric (such as a D^-1 a with a, D symmetric):
// six dot products instead of nine.
inline Matrix3d SymmetricColumnDots(const Matrix3d& x, const Matrix3d& y) {
  const double xx = glm::dot(x[0], y[0]), yy = glm::dot(x[1], y[1]), zz = glm::dot(x[2], y[2]);
  const double xy = glm::dot(x[0], y[1]), xz = glm::dot(x[0], y[2]), yz = glm::dot(x[1], y[2]);
  return Matrix3d(Vector3d(xx, xy, xz), Vector3d(xy, yy, yz), Vector3d(xz, yz, zz));
}

// Inverse of a symmetric 3x3 by cofactors (the caller guarantees it is positive definite).
inline Matrix3d InverseSymmetric(const Matrix3d& m) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[1][2];
  const double c01 = m[0][2] * m[1][2] - m[0][1] * m[2][2];
  const double c02 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  const double c11 = m[0][0] * m[2][2] - m[0][2] * m[0][2];
  const double c12 = m[0][1] * m[0][2] - m[0][0] * m[1][2];
  const double c22 = m[0][0] * m[1][1] - m[0][1] * m[0][1];
  const double inv = 1.0 / (m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02);
  return Matrix3d(Vector3d(c00, c01, c02) * inv, Vector3d(c01, c11, c12) * inv, Vector3d(c02, c12, c22) * inv);
}

// Unit quaternion of the rotation vector v (angle |v| about v / |v|).
inline Quaterniond QuatExp(const Vector3d& v) {
  const double x2 = glm::dot(v, v);
  if (x2 < 0.04) {
    // Taylor series of cos(x/2) and sin(x/2)/x, x = |v| < 0.2 (one step's
    // turn in practice); the first omitted terms are below 1e-16.
    const double c = 1.0 + x2 * (-1.0 / 8 + x2 * (1.0 / 384 + x2 * (-1.0 / 46080 + x2 * (1.0 / 10321920))));
    const double s = 0.5 + x2 * (-1.0 / 48 + x2 * (1.0 / 3840 + x2 * (-1.0 / 645120 + x2 * (1.0 / 185794560))));
    return Quaterniond(c, s * v.x, s * v.y, s * v.z);
  }
  const double angle = std::sqrt(x2);
  const double s = std::sin(0.5 * angle) / angle;
  return Quaterniond(std::cos(0.5 * angle), s * v.x, s * v.y, s * v.z);
}

// Rotation vector of a unit quaternion, along the shorter arc (angle in [0, pi]).
inline Vector3d QuatLog(Quaterniond q) {
  if (q.w < 0) q = -q;
  const Vector3d v(q.x, q.y, q.z);
  const double s2 = glm::dot(v, v);
  if (s2 < 0.01 * q.w * q.w) {
    // angle / s = 2 atan(t) / (t w) with t = s / w < 0.1: the series of
    // atan(t) / t, first omitted term below 1e-17.
    const double t2 = s2 / (q.w * q.w);
    const double series =
        1.0 + t2 * (-1.0 / 3 + t2 * (1.0 / 5 + t2 * (-1.0 / 7 + t2 * (1.0 / 9 + t2 * (-1.0 / 11 + t2 * (1.0 / 13 + t2 * (-1.0 / 15)))))));
    return v * (2.0 * series / q.w);
  }
  const double s = std::sqrt(s2);
  return v * (2.0 * std::atan2(s, q.w) / s);
}

// A 6x6 symmetric spatial (articulated) inertia [a b; b^T m]; a and m are symmetric.
struct SpatialInertia {
  Matrix3d a{0.0};
  Matrix3d b{0.0};
  Matrix3d m{0.0};
};

// A spatial force [moment; force] or motion [angular; linear].
struct SpatialVector {
  Vector3d ang{0.0};
  Vector3d lin{0.0};
};

// Solves [a b; b^T m] x = rhs for a positive definite spatial inertia.
inline SpatialVector SolveSpatial(const SpatialInertia& in, const SpatialVector& rhs) {
  const Matrix3d mInv = InverseSymmetric(in.m);
  const Matrix3d bmInv = in.b * mInv;
  const Matrix3d schur = Symmetrize(in.a - bmInv * glm::transpose(in.b));
  SpatialVector x;
  x.ang = InverseSymmetric(schur) * (rhs.ang - bmInv * rhs.lin);
  x.lin = mInv * (rhs.lin - glm::transpose(in.b) * x.ang);
  return x;
}

}  // namespace engine
