/*
 * Turns collider geometry into Bullet shapes, volumes and moments of inertia. ScaledShape applies
 * the world scale first, and the other functions expect its result. They all read a capsule's
 * height as the full length, caps included, and treat one no longer than its diameter as having no
 * cylinder.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/ChainSolver.h"

namespace engine::physics_detail {
namespace {

constexpr double kMinVolume = 1e-9;
constexpr double kPi = std::numbers::pi;

}  // namespace

ColliderShape ScaledShape(const ColliderShape& shape, const Vector3& scale) {
  const Vector3 s = glm::abs(scale);
  ColliderShape out = shape;
  // The centre takes the signed scale while sizes take the absolute one: with x scale -2, a centre
  // at 0.5 moves to -1 and a box 1 wide becomes 2 wide.
  out.center = shape.center * scale;
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      out.radius = shape.radius * std::max({s.x, s.y, s.z});
      break;
    case ColliderShape::Kind::Capsule: {
      // Clamped because it indexes the scale vector below.
      const int axis = std::clamp(shape.direction, 0, 2);
      // The two axes across the capsule, wrapping round: for y (1) they are z (2) and x (0).
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      out.radius = shape.radius * across;
      out.height = shape.height * s[axis];
      break;
    }
    case ColliderShape::Kind::Box:
      out.size = shape.size * s;
      break;
  }
  return out;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& g) {
  switch (g.kind) {
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ColliderShape::Kind::Capsule: {
      // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1.
      const double cylinder = std::max(0.0, static_cast<double>(g.height) - 2.0 * g.radius);
      if (cylinder <= 0.0) return std::make_unique<btSphereShape>(g.radius);
      switch (g.direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(g.radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(g.radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(g.radius, cylinder);
      }
    }
    case ColliderShape::Kind::Box:
      // Bullet takes half extents, hence the 0.5.
      return std::make_unique<btBoxShape>(btVector3(g.size.x, g.size.y, g.size.z) * 0.5);
  }
  return std::make_unique<btSphereShape>(g.radius);
}

double ShapeVolume(const ColliderShape& g) {
  double v = 0.0;
  const double r = g.radius;
  switch (g.kind) {
    case ColliderShape::Kind::Sphere:
      v = 4.0 / 3.0 * kPi * r * r * r;
      break;
    case ColliderShape::Kind::Capsule: {
      const double length = std::max(0.0, static_cast<double>(g.height) - 2.0 * r);
      v = kPi * r * r * length + 4.0 / 3.0 * kPi * r * r * r;
      break;
    }
    case ColliderShape::Kind::Box:
      v = static_cast<double>(g.size.x) * g.size.y * g.size.z;
      break;
  }
  // Keeps the volume above zero, so a flat box still has a share when mass is divided by volume.
  return std::max(v, kMinVolume);
}

Vector3d ShapeInertia(const ColliderShape& g, double mass) {
  switch (g.kind) {
    case ColliderShape::Kind::Sphere:
      return Vector3d(0.4 * mass * g.radius * g.radius);
    case ColliderShape::Kind::Capsule: {
      // The height is raised to the diameter at least, in line with the sphere MakeBulletShape
      // makes of such a capsule.
      const Vector3d alongY = CapsuleInertia(mass, g.radius, std::max(g.height, 2.0f * g.radius));
      // CapsuleInertia gives (transverse, axial, transverse) for a y axis.
      Vector3d out(alongY.x);
      // Puts the axial moment on the capsule's own axis: direction 0 gives (axial, transverse,
      // transverse).
      out[std::clamp(g.direction, 0, 2)] = alongY.y;
      return out;
    }
    case ColliderShape::Kind::Box: {
      const double x = g.size.x, y = g.size.y, z = g.size.z;
      // Each moment uses the two sides across its axis: 12 kg with sides 1, 2, 3 gives (13, 10,
      // 5).
      return Vector3d(y * y + z * z, x * x + z * z, x * x + y * y) * (mass / 12.0);
    }
  }
  return Vector3d(0.1 * mass);
}

}  // namespace engine::physics_detail
