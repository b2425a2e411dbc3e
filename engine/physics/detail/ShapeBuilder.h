#pragma once
// Private: Bullet shapes and mass properties of collider geometry.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/SpatialMath.h"

namespace engine::physics_detail {

// The geometry scaled by the object's world scale (absolute values). A
// capsule's radius takes the larger scale across its axis; a sphere's the
// largest of the three.
ColliderShape ScaledShape(const ColliderShape& shape, const Vector3& scale);

// A Bullet shape centred on the origin (the centre is the caller's business).
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& scaled);

// m^3 (never below a tiny positive volume, so an empty shape still weighs).
double ShapeVolume(const ColliderShape& scaled);

// Principal moments of inertia about the shape's centre, in its own axes.
Vector3d ShapeInertia(const ColliderShape& scaled, double mass);

}  // namespace engine::physics_detail
