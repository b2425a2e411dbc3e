#include "engine/physics/detail/World.h"

#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ChainArticulation.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/detail/JointConstraint.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {
namespace {

// Set by the constructor and cleared at the end of the destructor; the World is not owned through
// it.
World* g_world = nullptr;

// What an infinite ray cast reaches (m): far past any level, still exact in doubles.
constexpr double kInfiniteRay = 1e9;

// Removes in constant time by moving the last record into the gap: taking index 1 out of five
// moves record 4 to slot 1 and sets its index to 1. The removed record is destroyed here, so
// callers must not use it afterwards, and list order is not kept.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* record) {
  const std::size_t i = record->index;
  ENGINE_ASSERT(i < list.size() && list[i].get() == record, "physics record index out of step");
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

// Finds which collider of a compound a ray met.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  // Stays -1 when the hit shape reports no child.
  int childIndex = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet reports a compound's child number in m_triangleIndex. It calls this only for hits
    // that beat the closest so far, so the last value kept belongs to the final hit.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

}  // namespace

// Bounds stretched ahead by twice their half size along the motion: a link
// running at 10 m/s then moves its broadphase entry every other step or so,
// not every step (a fifth of the chain's Bullet cost). Pairs are only
// candidates; contacts still come from the exact shapes.
World::World()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<SoftRowConstraintSolver>()),  // for the joints' drives
      m_world(std::make_unique<BulletDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                    m_config.get())),
      m_poses(m_bodies),
      m_bulletBodies(*m_world, m_poses),
      m_colliderObjects(*m_world, m_bulletBodies, m_poses),
      m_structure(*m_world, m_poses) {
  ENGINE_ASSERT(g_world == nullptr, "only one physics world may run at a time");
  m_broadphase->setVelocityPrediction(2);
  gDeactivationTime = kSleepTime;  // Bullet's one setting for every body (one world runs at a time)
  m_world->setGravity(btVector3(0, kGravityY, 0));
  // Static colliders update their bounds when they move (PlaceStatic), not every step.
  m_world->setForceUpdateAllAabbs(false);
  m_world->getPairCache()->setOverlapFilterCallback(&m_filter);
  g_world = this;
}

// Takes everything out of Bullet while both sides still exist, then clears the components' back
// pointers, so a component that outlives the world does not point at a freed record.
World::~World() {
  // Chains and constraints refer to bodies and joints, so they go before either.
  m_structure.Clear(m_bodies, m_joints);
  for (auto& c : m_colliders) {
    m_colliderObjects.RemoveObject(*c);
    c->collider->m_record = nullptr;
  }
  for (auto& b : m_bodies) {
    m_bulletBodies.RemoveFromWorld(*b);
    b->rb->m_record = nullptr;
  }
  for (auto& j : m_joints) j->joint->m_record = nullptr;
  m_bodies.clear();
  m_colliders.clear();
  m_joints.clear();
  // Bullet's parts go in reverse order of construction, since the dynamics world uses the solver,
  // broadphase and dispatcher. The step parts were given *m_world and are destroyed after this
  // body, so their destructors must not use it.
  m_world.reset();
  m_solver.reset();
  m_broadphase.reset();
  m_dispatcher.reset();
  m_config.reset();
  g_world = nullptr;
}

World* World::Current() { return g_world; }

PhysicsStats World::stats() const {
  PhysicsStats s;
  s.bodies = static_cast<int>(m_bodies.size());
  s.chains = static_cast<int>(m_structure.chains().size());
  // Bodies before firstSimulated() are left out: a chain of size 6 whose first simulated index is
  // 1 adds 5 links.
  for (const auto& c : m_structure.chains()) s.chainLinks += c->size() - c->firstSimulated();
  s.bulletJoints = m_structure.bulletJointCount();
  s.staticColliders = m_colliderObjects.staticCount();
  s.steps = m_steps;
  s.structureBuilds = m_structure.builds();
  return s;
}

// Drops only the tracked contacts; records stay until their components are removed.
void World::SceneUnloading() { m_contacts.Clear(); }

// ---------------------------------------------------------------------------
// Registration

void World::AddBody(Rigidbody& rb) {
  if (rb.m_record) return;
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& b = *record;
  b.rb = &rb;
  b.serial = NextSerial();
  b.index = m_bodies.size();
  b.owner.body = &b;
  b.mass = rb.mass();
  b.mode = rb.isKinematic() ? BodyMode::Kinematic : BodyMode::Dynamic;
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, nullptr, btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.owner);
  rb.m_record = &b;
  m_bodies.push_back(std::move(record));
  MarkSubtreeColliders(rb);
  // A body no joint names (a bullet, a box) changes no chain: nothing to plan again.
  if (JointNames(rb)) m_structure.MarkDirty();
}

void World::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.m_record;
  if (!b) return;
  const bool inStructure = b->jointRefs;
  if (inStructure) m_structure.ForgetBody(*b, m_bodies, m_joints);  // chains and constraints may hold it
  m_bulletBodies.RemoveFromWorld(*b);
  for (auto* list : {&b->solids, &b->triggers}) {
    for (ColliderRecord* c : *list) {
      m_colliderObjects.RemoveObject(*c);
      c->body = nullptr;
      c->owner.body = nullptr;
      c->dirty = true;
    }
  }
  rb.m_record = nullptr;
  SwapRemove(m_bodies, b);
  MarkSubtreeColliders(rb);
  if (inStructure) m_structure.MarkDirty();
}

// Change bits add up until Flush applies them. A kinematic switch also needs a new plan, because
// chains are rooted and branches counted by which bodies are dynamic.
void World::BodyChanged(Rigidbody& rb, std::uint32_t what) {
  BodyRecord* b = rb.m_record;
  if (!b) return;
  b->changes |= what;
  if (what & change::kKinematic) m_structure.MarkDirty();
}

// Whether a joint is on the body's object or connected to the body.
bool World::JointNames(const Rigidbody& rb) const {
  for (const auto& j : m_joints) {
    const ConfigurableJoint& joint = *j->joint;
    if (&joint.gameObject() == &rb.gameObject() || joint.connectedBody() == &rb) return true;
  }
  return false;
}

// Only makes the record; Flush passes it to Refresh. The structure is not marked here, as Flush
// does that if a body's shape rebuild calls for it.
void World::AddCollider(Collider& collider) {
  if (collider.m_record) return;
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *record;
  c.collider = &collider;
  c.transform = &collider.transform();
  c.serial = NextSerial();
  c.index = m_colliders.size();
  c.owner.collider = &c;
  collider.m_record = &c;
  m_colliders.push_back(std::move(record));
}

void World::RemoveCollider(Collider& collider) {
  ColliderRecord* c = collider.m_record;
  if (!c) return;
  // The collider leaves its body before the record is freed, so the body's lists do not keep a
  // dead pointer.
  m_colliderObjects.Attach(*c, nullptr);
  m_colliderObjects.RemoveObject(*c);
  // Must come before SwapRemove, which destroys the record the serial is read from.
  m_contacts.Forget(c->serial);
  collider.m_record = nullptr;
  SwapRemove(m_colliders, c);
}

void World::ColliderChanged(Collider& collider) {
  ColliderRecord* c = collider.m_record;
  if (c) c->dirty = true;
}

void World::AddJoint(ConfigurableJoint& joint) {
  if (joint.m_record) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  record->serial = NextSerial();
  record->index = m_joints.size();
  joint.m_record = record.get();
  m_joints.push_back(std::move(record));
  m_structure.MarkDirty();
  // The rest rotation is taken at the next Flush, not at registration.
  m_structure.MarkRestPending();
}

void World::RemoveJoint(ConfigurableJoint& joint) {
  JointRecord* j = joint.m_record;
  if (!j) return;
  m_structure.ForgetJoint(*j, m_bodies, m_joints);
  joint.m_record = nullptr;
  SwapRemove(m_joints, j);
  m_structure.MarkDirty();
}

void World::JointChanged(ConfigurableJoint& joint, std::uint32_t what) {
  JointRecord* j = joint.m_record;
  if (!j) return;
  // These three can alter which joints form chains or which bodies pair, so they need a new plan.
  // Other settings wait for ApplyJointChanges at the end of Flush.
  if (what & (change::kConnected | change::kMotion | change::kCollision)) m_structure.MarkDirty();
  if (what & change::kRest) m_structure.MarkRestPending();
  j->changes |= what;
  m_structure.MarkJointsChanged();
}

// Colliders at and below a body that appeared or left look for their body again.
void World::MarkSubtreeColliders(Rigidbody& rb) {
  rb.gameObject().ForEachInHierarchy(true, [&](GameObject& go) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      if (auto* c = FastCast<Collider>(go.GetComponentAt(i))) ColliderChanged(*c);
    }
    return true;
  });
}

// ---------------------------------------------------------------------------
// The step

void World::Step(double h) {
  Flush();
  m_poses.TakeIn(h);
  // Runs before Bullet's step so that contacts are solved against the links' new motion.
  m_structure.StepChains(h);
  // Zero substeps makes Bullet advance once by exactly h, with no leftover time or interpolation.
  m_world->stepSimulation(h, 0, h);
  m_poses.WriteBack(m_structure.chains());
  m_contacts.Scan(*m_dispatcher);
  ++m_steps;
  // Last, so code reached by a contact sees written-back poses and the new step count, and may
  // change the world without disturbing the scan.
  m_contacts.Deliver();
}

// Colliders read again, body shapes rebuilt, rest rotations taken, the
// structure planned again if it changed, bodies into Bullet as their mode
// says, joint settings passed on.
void World::Flush() {
  m_colliderObjects.Refresh(m_colliders);
  for (auto& b : m_bodies) {
    // Has to precede Rebuild, which should see the structure marked in this same Flush.
    if (b->shapeDirty && m_bulletBodies.RebuildShape(*b)) m_structure.MarkDirty();
  }
  m_structure.TakeRestRotations(m_joints);
  const bool rebuilt = m_structure.Rebuild(m_bodies, m_joints);
  for (auto& b : m_bodies) {
    // A new mode, chain or set of joined bodies changes what Bullet pairs it with.
    if (rebuilt && (b->mode != b->builtMode || b->chainKey != b->builtChainKey || b->joined != b->builtJoined)) {
      b->modeDirty = true;
    }
    // A body whose mode changed is taken out, given its new mode and added again, because Bullet
    // settles a body's group and pairs when it is added. One with plain changes is updated in
    // place.
    if (b->modeDirty) m_bulletBodies.RemoveFromWorld(*b);
    if (b->changes || b->modeDirty) m_bulletBodies.ApplyMode(*b);
    if (!b->inWorld) m_bulletBodies.AddToWorld(*b);
  }
  // Comes after Rebuild, so the settings reach the chains and constraints just made.
  m_structure.ApplyJointChanges();
}

// ---------------------------------------------------------------------------
// Queries

bool World::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
  hit = RaycastHit{};
  const double length = glm::length(Vector3d(direction));
  // The negated comparisons also reject NaN. A distance of zero or infinity passes.
  if (!IsFinite(Vector3d(origin)) || !IsFinite(Vector3d(direction)) || !(length > 1e-12) || !(maxDistance >= 0)) {
    Log("Physics.Raycast: ignored a ray with a non-finite origin or direction, a zero direction or a bad distance");
    return false;
  }
  // Brings in edits made since the last step, so a collider added just now can be hit. The bounds
  // are then updated, because the ray test picks its candidates by them.
  Flush();
  m_world->updateAabbs();
  const double reach = std::isinf(maxDistance) ? kInfiniteRay : static_cast<double>(maxDistance);
  const btVector3 from = ToBt(Vector3d(origin));
  // The direction is normalised first, so its length does not scale the ray: (0, 3, 4) with
  // distance 10 ends at an offset of (0, 6, 8).
  const btVector3 to = from + ToBt(Vector3d(direction) / length) * reach;
  ClosestRay ray(from, to);
  m_world->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const auto* owner = static_cast<const ObjectOwner*>(ray.m_collisionObject->getUserPointer());
  ColliderRecord* c = nullptr;
  // An object with its own collider names it directly. Otherwise the hit is on a body's shape, and
  // the child number picks from its solids.
  if (owner && owner->collider) {
    c = owner->collider;
  } else if (owner && owner->body && !owner->body->solids.empty()) {
    const auto& solids = owner->body->solids;
    const int i = ray.childIndex;
    // Relies on the shape's children being in the order of solids. With no usable child number,
    // the first solid stands for the body.
    c = (i >= 0 && static_cast<std::size_t>(i) < solids.size()) ? solids[static_cast<std::size_t>(i)] : solids[0];
  }
  if (!c) return false;
  hit.collider = c->collider;
  hit.rigidbody = c->collider->attachedRigidbody();
  hit.point = ToFloat(FromBt(ray.m_hitPointWorld));
  hit.normal = ToFloat(FromBt(ray.m_hitNormalWorld.normalized()));
  // The fraction runs along the whole ray: 0.25 of a reach of 10 gives 2.5.
  hit.distance = static_cast<float>(ray.m_closestHitFraction * reach);
  return true;
}

}  // namespace engine::physics_detail
