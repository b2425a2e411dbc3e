/*
 * Turns a body's record into what Bullet simulates, in three stages that hand over through the
 * record's dirty flags. RebuildShape takes the body out of the world and derives its centre,
 * inertia and shape; ApplyMode copies these and the component's settings into the btRigidBody;
 * AddToWorld then inserts it at its present pose. The order matters, because Bullet reads flags,
 * mass and shape on insertion.
 */
#include "engine/physics/detail/BulletBodies.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// Bullet's damping d with (1 - d)^dt = 1 / (1 + drag dt): the engine's drag law.
double BulletDamping(double drag, double dt) {
  if (drag <= 0.0 || dt <= 0.0) return 0.0;
  // Bullet multiplies velocity by (1 - d)^dt each step. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
  // about 0.628, and one step divides the velocity by 1.02.
  return 1.0 - std::pow(1.0 + drag * dt, -1.0 / dt);
}

}  // namespace

bool BulletBodies::RebuildShape(BodyRecord& b) {
  RemoveFromWorld(b);
  b.ownShape.reset();
  b.shape = nullptr;
  b.mass = b.rb->mass();
  if (b.solids.empty()) {
    b.ownShape = std::make_unique<btEmptyShape>();
    b.shape = b.ownShape.get();
    b.com = Vector3d(0.0);
    b.inertia = Vector3d(0.1 * b.mass);  // a 0.5 m ball's
  } else {
    double total = 0.0;
    Vector3d weighted(0.0);
    for (const ColliderRecord* c : b.solids) {
      const double v = ShapeVolume(ScaledShape(c->geometry, c->scale));
      total += v;
      weighted += v * c->relPosition;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
    b.com = weighted / total;
    const ColliderRecord& only = *b.solids.front();
    // A lone collider is its own centre of mass, so its shape needs no offset, and without a turn
    // no compound either. The shape is then borrowed: the collider's record still owns it.
    if (b.solids.size() == 1 && SameRotation(only.relRotation, Quaterniond(1, 0, 0, 0))) {
      b.shape = only.shape.get();
      b.inertia = ShapeInertia(ScaledShape(only.geometry, only.scale), b.mass);
    } else {
      auto compound = std::make_unique<btCompoundShape>();
      b.inertia = Vector3d(0.0);
      for (const ColliderRecord* c : b.solids) {
        const ColliderShape scaled = ScaledShape(c->geometry, c->scale);
        // Mass is shared out by volume, as if all colliders had one density.
        const double m = b.mass * ShapeVolume(scaled) / total;
        const Vector3d d = c->relPosition - b.com;
        compound->addChildShape(MakeTransform(d, c->relRotation), c->shape.get());
        // Diagonal of the child's inertia turned into body axes, moved to the centre.
        const Matrix3d r = glm::mat3_cast(c->relRotation);
        const Matrix3d turned = RotateDiagonal(r, ShapeInertia(scaled, m));
        const double dd = glm::dot(d, d);
        // Parallel axes: m = 1 at d = (3, 4, 0) adds (16, 9, 25).
        for (int k = 0; k < 3; ++k) b.inertia[k] += turned[k][k] + m * (dd - d[k] * d[k]);
      }
      b.ownShape = std::move(compound);
      b.shape = b.ownShape.get();
    }
  }
  // Bullet takes a zero inertia component as infinite, which would lock that axis.
  const double floor = 1e-9 * b.mass;  // a zero-size collider still turns
  b.inertia = glm::max(b.inertia, Vector3d(floor));
  b.shapeDirty = false;
  // The btRigidBody still points at the old shape, possibly freed above; this flag makes ApplyMode
  // replace it before the body re-enters the world.
  b.modeDirty = true;
  b.changes |= change::kMass;
  return b.chain || b.chainKey;
}

void BulletBodies::ApplyMode(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.body;
  const bool massChanged = (b.changes & change::kMass) != 0;
  if (massChanged) {
    // Inertia is proportional to mass, so going from 2 to 6 triples it without a rebuild. Straight
    // after RebuildShape the ratio is 1.
    b.inertia *= rb.mass() / b.mass;
    b.mass = rb.mass();
  }
  const bool dynamic = b.mode == BodyMode::Dynamic;
  if (b.modeDirty || massChanged) {
    r.setCollisionShape(b.shape);
    if (dynamic) {
      r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      r.setMassProps(b.mass, ToBt(b.inertia));
    } else {
      // Zero mass means zero inverse mass, so contacts cannot push the body.
      r.setMassProps(0, btVector3(0, 0, 0));
      r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    r.updateInertiaTensor();
  }
  // Without this flag addRigidBody would overwrite the body's gravity with the world's.
  r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Must follow setMassProps: Bullet turns this acceleration into a force using the current mass.
  r.setGravity(dynamic && rb.useGravity() ? btVector3(0, kGravityY, 0) : btVector3(0, 0, 0));
  const double dt = Engine::HasCurrent() ? DecimalSeconds(Time::fixedDeltaTime()) : 0.02;
  r.setDamping(BulletDamping(rb.drag(), dt), BulletDamping(rb.angularDrag(), dt));
  if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && b.shape) {
    btVector3 lo, hi;
    b.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // A thinnest side of 0.2 gives a threshold of 0.1 and a sphere radius of 0.08. The lower bound
    // keeps the threshold above zero, which would switch the sweep off.
    const double smallest = std::max(1e-3, std::min({size.x(), size.y(), size.z()}));
    r.setCcdMotionThreshold(0.5 * smallest);
    r.setCcdSweptSphereRadius(0.4 * smallest);
  } else {
    r.setCcdMotionThreshold(0);
  }
  // A chain link's settings go to its chain, which clears them.
  b.changes = b.mode == BodyMode::ChainLink ? (b.changes & change::kBodySettings) : 0u;
}

// Into Bullet at the transform's pose; a body entering the world (or changing
// mode) starts from what its component says.
void BulletBodies::AddToWorld(BodyRecord& b) {
  if (b.inWorld || !b.shape) return;
  btRigidBody& r = *b.body;
  Vector3d position;
  Quaterniond rotation;
  m_poses.ReadPose(b, position, rotation);
  const btTransform pose = MakeTransform(position, rotation);
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);
  b.stepPosition = position;
  b.stepRotation = rotation;
  const btVector3 v = b.mode == BodyMode::Kinematic ? btVector3(0, 0, 0) : ToBt(Vector3d(b.rb->velocity()));
  const btVector3 w = b.mode == BodyMode::Kinematic ? btVector3(0, 0, 0) : ToBt(Vector3d(b.rb->angularVelocity()));
  r.setLinearVelocity(v);
  r.setAngularVelocity(w);
  r.setInterpolationLinearVelocity(v);
  r.setInterpolationAngularVelocity(w);
  r.clearForces();
  m_world.addRigidBody(&r, kPairGroup, kPairMask);
  // A free body may fall asleep at rest; kinematic bodies and chain links
  // never do (Bullet only moves what is awake).
  if (b.mode == BodyMode::Dynamic) {
    r.setSleepingThresholds(kSleepSpeed, kSleepSpin);
    // Forced, because setActivationState cannot leave DISABLE_DEACTIVATION, the state a former
    // kinematic body is in.
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0);
  } else {
    r.forceActivationState(DISABLE_DEACTIVATION);
  }
  // The world-space inertia depends on the rotation set above.
  r.updateInertiaTensor();
  b.inWorld = true;
  b.modeDirty = false;
  b.builtMode = b.mode;
  b.builtChainKey = b.chainKey;
  b.builtJoined = b.joined;
  // A later mismatch with this version tells that code has moved the transform.
  b.writtenVersion = PoseSync::CurrentVersion(b.rb->transform());
  m_poses.PlaceTriggers(b);
}

void BulletBodies::RemoveFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  m_world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

}  // namespace engine::physics_detail
