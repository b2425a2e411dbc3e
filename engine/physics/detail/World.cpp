#include "engine/physics/detail/World.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ChainArticulation.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/detail/JointConstraint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeBuilder.h"
#include "engine/physics/detail/StructurePlan.h"

namespace engine::physics_detail {
namespace {

World* g_world = nullptr;

// What an infinite ray cast reaches (m): far past any level, still exact in doubles.
constexpr double kInfiniteRay = 1e9;
// Every object shares one filter group; PairFilter decides what pairs.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// Fix-up passes for bodies nested under other bodies (see WriteBack).
constexpr int kMaxNestingPasses = 8;
// Rolling resistance of static colliders (m; Bullet scales it by the other
// body's friction, 0.5). Bullet's contacts feed a capsule that rolls on a box
// (a piece lying on the road), so that it rolls ever faster; with this a
// capsule rolling at the 7 rad/s spin limit stops within 8 s, a slower roll sooner.
constexpr double kStaticRollingFriction = 0.02;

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

// Bullet's damping d with (1 - d)^dt = 1 / (1 + drag dt): the engine's drag law.
double BulletDamping(double drag, double dt) {
  if (drag <= 0.0 || dt <= 0.0) return 0.0;
  return 1.0 - std::pow(1.0 + drag * dt, -1.0 / dt);
}

Vector3d ClampedSpin(const Vector3d& omega, double maxOmega) {
  const double speed = glm::length(omega);
  return speed > maxOmega ? omega * (maxOmega / speed) : omega;
}

bool SameRotation(const Quaterniond& a, const Quaterniond& b) { return std::abs(glm::dot(a, b)) > 1.0 - 1e-12; }

// A point of `from`'s local frame and `from`'s rotation, in the frame of its
// ancestor `body` (world units along the body's axes). Walking the local
// poses up the hierarchy stays exact far from the origin, where a difference
// of world positions would not.
void RelativePose(const Transform& from, const Transform& body, const Vector3& point, Vector3d& position,
                  Quaterniond& rotation) {
  Vector3d p(point);
  Quaterniond q(1, 0, 0, 0);
  for (const Transform* t = &from; t && t != &body; t = t->parent()) {
    const Quaterniond local = ToDouble(t->localRotation());
    p = local * (Vector3d(t->localScale()) * p) + Vector3d(t->localPosition());
    q = local * q;
  }
  position = Vector3d(body.lossyScale()) * p;
  rotation = glm::normalize(q);
}

bool Near(const Vector3d& a, const Vector3d& b) { return glm::length(a - b) <= 1e-6; }

// The version of a transform whose world pose is brought up to date first
// (see WritePose). Only a parent's move can go unseen, so a transform at the
// root is read as it is.
std::uint64_t CurrentVersion(const Transform& t) {
  if (t.parent()) (void)t.position();
  return t.worldVersion();
}

// Finds which collider of a compound a ray met.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int childIndex = -1;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

}  // namespace

World::World() {
  ENGINE_ASSERT(g_world == nullptr, "only one physics world may run at a time");
  m_config = std::make_unique<btDefaultCollisionConfiguration>();
  m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
  m_broadphase = std::make_unique<btDbvtBroadphase>();
  // Bounds stretched ahead by twice their half size along the motion: a link
  // running at 10 m/s then moves its broadphase entry every other step or
  // so, not every step (a fifth of the chain's Bullet cost). Pairs are only
  // candidates; contacts still come from the exact shapes.
  m_broadphase->setVelocityPrediction(2);
  m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  m_world = std::make_unique<BulletDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                  m_config.get());
  m_world->setGravity(btVector3(0, kGravityY, 0));
  // Static colliders update their bounds when they move (PlaceStatic), not every step.
  m_world->setForceUpdateAllAabbs(false);
  m_world->getPairCache()->setOverlapFilterCallback(&m_filter);
  g_world = this;
}

World::~World() {
  ClearStructure();
  for (auto& c : m_colliders) {
    RemoveColliderObject(*c);
    c->collider->m_record = nullptr;
  }
  for (auto& b : m_bodies) {
    RemoveFromBullet(*b);
    b->rb->m_record = nullptr;
  }
  for (auto& j : m_joints) j->joint->m_record = nullptr;
  m_bodies.clear();
  m_colliders.clear();
  m_joints.clear();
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
  s.chains = static_cast<int>(m_chains.size());
  for (const auto& c : m_chains) s.chainLinks += c->size() - c->firstSimulated();
  s.bulletJoints = static_cast<int>(m_bulletJoints.size());
  s.staticColliders = m_staticColliders;
  s.steps = m_steps;
  s.structureBuilds = m_structureBuilds;
  return s;
}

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
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, nullptr, btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.owner);
  rb.m_record = &b;
  m_bodies.push_back(std::move(record));
  MarkSubtreeColliders(rb);
  m_structureDirty = true;
}

void World::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.m_record;
  if (!b) return;
  ClearStructure();  // chains and constraints may hold it
  RemoveFromBullet(*b);
  for (auto* list : {&b->solids, &b->triggers}) {
    for (ColliderRecord* c : *list) {
      RemoveColliderObject(*c);
      c->body = nullptr;
      c->owner.body = nullptr;
      c->dirty = true;
    }
  }
  rb.m_record = nullptr;
  SwapRemove(m_bodies, b);
  MarkSubtreeColliders(rb);
  m_structureDirty = true;
}

void World::BodyChanged(Rigidbody& rb, std::uint32_t what) {
  BodyRecord* b = rb.m_record;
  if (!b) return;
  b->changes |= what;
  if (what & change::kKinematic) m_structureDirty = true;
}

void World::AddCollider(Collider& collider) {
  if (collider.m_record) return;
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *record;
  c.collider = &collider;
  c.serial = NextSerial();
  c.index = m_colliders.size();
  c.owner.collider = &c;
  collider.m_record = &c;
  m_colliders.push_back(std::move(record));
}

void World::RemoveCollider(Collider& collider) {
  ColliderRecord* c = collider.m_record;
  if (!c) return;
  Attach(*c, nullptr);
  RemoveColliderObject(*c);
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
  m_structureDirty = true;
  m_restPending = true;
}

void World::RemoveJoint(ConfigurableJoint& joint) {
  JointRecord* j = joint.m_record;
  if (!j) return;
  ClearStructure();
  joint.m_record = nullptr;
  SwapRemove(m_joints, j);
  m_structureDirty = true;
}

void World::JointChanged(ConfigurableJoint& joint, std::uint32_t what) {
  JointRecord* j = joint.m_record;
  if (!j) return;
  if (what & (change::kConnected | change::kMotion | change::kCollision)) m_structureDirty = true;
  if (what & change::kRest) m_restPending = true;
  j->changes |= what;
  m_jointChanges = true;
}

// Colliders at and below a body that appeared or left look for their body again.
void World::MarkSubtreeColliders(Rigidbody& rb) {
  rb.gameObject().ForEachInHierarchy(true, [&](GameObject& go) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      if (auto* c = dynamic_cast<Collider*>(go.GetComponentAt(i))) ColliderChanged(*c);
    }
    return true;
  });
}

// ---------------------------------------------------------------------------
// The step

void World::Step(double h) {
  Flush();
  SyncBodiesIn(h);
  StepChains(h);
  m_world->stepSimulation(h, 0, h);
  WriteBack();
  m_contacts.Scan(*m_dispatcher);
  ++m_steps;
  m_contacts.Deliver();
}

void World::Flush() {
  RefreshColliders();
  for (auto& b : m_bodies) {
    if (b->shapeDirty) RebuildBodyShape(*b);
  }
  if (m_restPending) TakeRestRotations();
  const bool rebuilt = m_structureDirty;
  if (rebuilt) RebuildStructure();
  for (auto& b : m_bodies) {
    // A new mode, chain or set of joined bodies changes what Bullet pairs it with.
    if (rebuilt && (b->mode != b->builtMode || b->chainKey != b->builtChainKey || b->joined != b->builtJoined)) {
      b->modeDirty = true;
    }
    if (b->modeDirty) RemoveFromBullet(*b);
    if (b->changes || b->modeDirty) ApplyBodyMode(*b);
    if (!b->inWorld) AddToBullet(*b);
  }
  if (m_jointChanges) ApplyJointChanges();
}

// One pass over the colliders: moved ones may have a new body, scale or
// relative pose; changed ones are built again.
void World::RefreshColliders() {
  for (auto& record : m_colliders) {
    ColliderRecord& c = *record;
    const Transform& t = c.collider->transform();
    const std::uint64_t version = t.worldVersion();
    if (version == c.seenVersion && !c.dirty) continue;
    c.seenVersion = version;
    Rigidbody* rb = c.collider->attachedRigidbody();
    BodyRecord* body = rb ? rb->m_record : nullptr;
    if (body != c.body || t.lossyScale() != c.scale) c.dirty = true;
    if (c.dirty) {
      RefreshCollider(c);
      continue;
    }
    if (!body) {
      PlaceStatic(c);
      continue;
    }
    Vector3d position;
    Quaterniond rotation;
    RelativePose(t, body->rb->transform(), c.geometry.center, position, rotation);
    if (Near(position, c.relPosition) && SameRotation(rotation, c.relRotation)) continue;
    c.relPosition = position;
    c.relRotation = rotation;
    if (!c.trigger) {
      body->shapeDirty = true;
      RemoveFromBullet(*body);
    }
  }
}

void World::RefreshCollider(ColliderRecord& c) {
  Collider& collider = *c.collider;
  const Transform& t = collider.transform();
  Rigidbody* rb = collider.attachedRigidbody();
  BodyRecord* body = rb ? rb->m_record : nullptr;
  Attach(c, nullptr);
  RemoveColliderObject(c);
  c.trigger = collider.isTrigger();
  c.owner.trigger = c.trigger;
  c.geometry = collider.shape();
  c.scale = t.lossyScale();
  c.shape = MakeBulletShape(ScaledShape(c.geometry, c.scale));
  if (body) {
    RelativePose(t, body->rb->transform(), c.geometry.center, c.relPosition, c.relRotation);
  } else {
    c.relPosition = Vector3d(t.TransformPoint(c.geometry.center));
    c.relRotation = ToDouble(t.rotation());
  }
  Attach(c, body);
  c.dirty = false;
  if (!body || c.trigger) AddColliderObject(c);
}

// Moves a collider onto a body's lists (or off them); the body's shape is rebuilt.
void World::Attach(ColliderRecord& c, BodyRecord* body) {
  if (c.body) {
    RemoveFromBullet(*c.body);  // its shape may still point at this collider's
    std::erase(c.body->solids, &c);
    std::erase(c.body->triggers, &c);
    c.body->shapeDirty = true;
  }
  c.body = body;
  c.owner.body = body;
  if (!body) return;
  (c.trigger ? body->triggers : body->solids).push_back(&c);
  if (!c.trigger) {
    RemoveFromBullet(*body);
    body->shapeDirty = true;
  }
}

void World::AddColliderObject(ColliderRecord& c) {
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c.owner);
  int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (c.body) {
    // Rides on its body: moved every step, never sleeps.
    o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    PlaceTriggers(*c.body);
    m_world->addCollisionObject(&o, kGroup, kMask);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    o.setRollingFriction(kStaticRollingFriction);
    o.setWorldTransform(MakeTransform(c.relPosition, c.relRotation));
    m_world->addCollisionObject(&o, kGroup, kMask);
    o.forceActivationState(ISLAND_SLEEPING);
    ++m_staticColliders;
  }
  c.inWorld = true;
  c.staticObject = !c.body;
}

void World::RemoveColliderObject(ColliderRecord& c) {
  if (!c.object) return;
  if (c.inWorld) {
    m_world->removeCollisionObject(c.object.get());
    if (c.staticObject) --m_staticColliders;
  }
  c.inWorld = false;
  c.object.reset();
}

void World::PlaceStatic(ColliderRecord& c) {
  const Transform& t = c.collider->transform();
  c.relPosition = Vector3d(t.TransformPoint(c.geometry.center));
  c.relRotation = ToDouble(t.rotation());
  if (!c.object) return;
  c.object->setWorldTransform(MakeTransform(c.relPosition, c.relRotation));
  m_world->updateSingleAabb(c.object.get());
}

void World::PlaceTriggers(BodyRecord& body) {
  if (body.triggers.empty()) return;
  const btTransform& frame = body.body->getWorldTransform();
  for (ColliderRecord* c : body.triggers) {
    if (!c->object) continue;
    c->object->setWorldTransform(frame * MakeTransform(c->relPosition - body.com, c->relRotation));
  }
}

// Centre of mass, inertia and the Bullet shape from the body's solid colliders.
void World::RebuildBodyShape(BodyRecord& b) {
  RemoveFromBullet(b);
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
    b.com = weighted / total;
    const ColliderRecord& only = *b.solids.front();
    if (b.solids.size() == 1 && SameRotation(only.relRotation, Quaterniond(1, 0, 0, 0))) {
      b.shape = only.shape.get();
      b.inertia = ShapeInertia(ScaledShape(only.geometry, only.scale), b.mass);
    } else {
      auto compound = std::make_unique<btCompoundShape>();
      b.inertia = Vector3d(0.0);
      for (const ColliderRecord* c : b.solids) {
        const ColliderShape scaled = ScaledShape(c->geometry, c->scale);
        const double m = b.mass * ShapeVolume(scaled) / total;
        const Vector3d d = c->relPosition - b.com;
        compound->addChildShape(MakeTransform(d, c->relRotation), c->shape.get());
        // Diagonal of the child's inertia turned into body axes, moved to the centre.
        const Matrix3d r = glm::mat3_cast(c->relRotation);
        const Matrix3d turned = RotateDiagonal(r, ShapeInertia(scaled, m));
        const double dd = glm::dot(d, d);
        for (int k = 0; k < 3; ++k) b.inertia[k] += turned[k][k] + m * (dd - d[k] * d[k]);
      }
      b.ownShape = std::move(compound);
      b.shape = b.ownShape.get();
    }
  }
  const double floor = 1e-9 * b.mass;  // a zero-size collider still turns
  b.inertia = glm::max(b.inertia, Vector3d(floor));
  // A chain's link frames sit at the centres of mass: the chain is planned again.
  if (b.chain || b.chainKey) m_structureDirty = true;
  b.shapeDirty = false;
  b.modeDirty = true;
  b.changes |= change::kMass;
}

// Mass, flags, damping, gravity and continuous detection as the mode says.
void World::ApplyBodyMode(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.body;
  const bool massChanged = (b.changes & change::kMass) != 0;
  if (massChanged) {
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
      r.setMassProps(0, btVector3(0, 0, 0));
      r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    r.updateInertiaTensor();
  }
  r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r.setGravity(dynamic && rb.useGravity() ? btVector3(0, kGravityY, 0) : btVector3(0, 0, 0));
  const double dt = Engine::HasCurrent() ? DecimalSeconds(Time::fixedDeltaTime()) : 0.02;
  r.setDamping(BulletDamping(rb.drag(), dt), BulletDamping(rb.angularDrag(), dt));
  if (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && b.shape) {
    btVector3 lo, hi;
    b.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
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
void World::AddToBullet(BodyRecord& b) {
  if (b.inWorld || !b.shape) return;
  btRigidBody& r = *b.body;
  Vector3d position;
  Quaterniond rotation;
  ReadPose(b, position, rotation);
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
  m_world->addRigidBody(&r, kGroup, kMask);
  r.forceActivationState(DISABLE_DEACTIVATION);
  r.updateInertiaTensor();
  b.inWorld = true;
  b.modeDirty = false;
  b.builtMode = b.mode;
  b.builtChainKey = b.chainKey;
  b.builtJoined = b.joined;
  b.writtenVersion = CurrentVersion(b.rb->transform());
  PlaceTriggers(b);
}

void World::RemoveFromBullet(BodyRecord& b) {
  if (!b.inWorld) return;
  m_world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void World::TakeRestRotations() {
  for (auto& j : m_joints) {
    ConfigurableJoint& joint = *j->joint;
    if (!joint.m_restPending) continue;
    const Quaternion own = joint.transform().rotation();
    const Rigidbody* other = joint.connectedBody();
    const Quaternion base = other ? other->transform().rotation() : IdentityRotation();
    joint.m_restRelative = glm::normalize(glm::inverse(base) * own);
    joint.m_restPending = false;
    j->changes |= change::kRest;
    m_jointChanges = true;
  }
  m_restPending = false;
}

// Chains and Bullet constraints go; bodies forget their chains.
void World::ClearStructure() {
  for (JointRecord* j : m_bulletJoints) {
    if (j->constraint) m_world->removeConstraint(&j->constraint->constraint());
    j->constraint.reset();
  }
  m_bulletJoints.clear();
  m_chains.clear();
  for (auto& b : m_bodies) {
    b->chain = nullptr;
    b->chainIndex = -1;
  }
  for (auto& j : m_joints) {
    j->chain = nullptr;
    j->chainIndex = -1;
  }
  m_structureDirty = true;
}

void World::RebuildStructure() {
  ClearStructure();
  ++m_structureBuilds;
  for (auto& b : m_bodies) {
    b->chainKey = 0;
    b->joined.clear();
  }
  std::vector<JointRecord*> joints;
  joints.reserve(m_joints.size());
  for (auto& j : m_joints) {
    ResolveJoint(*j);
    joints.push_back(j.get());
  }
  const StructurePlan plan = PlanStructure(joints);
  for (auto& b : m_bodies) b->mode = b->rb->isKinematic() ? BodyMode::Kinematic : BodyMode::Dynamic;
  for (const ChainPlan& c : plan.chains) MakeChain(c);
  for (auto& chain : m_chains) chain->Build();
  // The links of a free piece on Bullet never meet each other either.
  for (const std::vector<BodyRecord*>& bodies : plan.freeChains) {
    for (BodyRecord* b : bodies) b->chainKey = bodies.front()->serial;
  }
  for (JointRecord* j : plan.bulletJoints) MakeBulletJoint(*j);
  m_structureDirty = false;
}

// The joint's two bodies, whether it holds anything, and whether it is a
// candidate for the chain solver (translation locked, rotation free).
void World::ResolveJoint(JointRecord& j) {
  const ConfigurableJoint& joint = *j.joint;
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  Rigidbody* other = joint.connectedBody();
  j.body = own ? own->m_record : nullptr;
  j.connected = other ? other->m_record : nullptr;
  // A connected body that was set and has since been destroyed leaves the
  // joint holding nothing (not joined to the world at its anchor).
  const bool gone = !other && joint.m_connectedBody.id();
  const bool inert = !j.body || own->isKinematic() || gone || (other && !j.connected) || j.connected == j.body;
  bool ballJoint = true;
  for (int axis = 0; axis < 6; ++axis) {
    const ConfigurableJointMotion want = axis < 3 ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Free;
    ballJoint = ballJoint && joint.m_motion[axis] == want;
  }
  j.path = inert ? JointRecord::Path::Inert : ballJoint ? JointRecord::Path::Chain : JointRecord::Path::Bullet;
  if (j.path == JointRecord::Path::Chain && !(joint.angularXDrive() == joint.angularYZDrive()) && !j.warnedDrives) {
    Log("ConfigurableJoint on " + joint.gameObject().name() +
        ": angularXDrive differs from angularYZDrive; the chain solver drives all three axes with angularYZDrive");
    j.warnedDrives = true;
  }
  if (!inert && j.connected && !joint.enableCollision()) {
    j.body->joined.push_back(j.connected);
    j.connected->joined.push_back(j.body);
  }
}

void World::MakeChain(const ChainPlan& plan) {
  auto chain = std::make_unique<ChainArticulation>(plan.bodies, plan.joints, plan.freeRoot);
  for (int i = chain->firstSimulated(); i < chain->size(); ++i) {
    BodyRecord& b = *chain->body(i);
    b.mode = BodyMode::ChainLink;
    b.chain = chain.get();
    b.chainIndex = i;
    b.chainKey = chain->key();
  }
  for (std::size_t i = 1; i < plan.joints.size(); ++i) {
    plan.joints[i]->chain = chain.get();
    plan.joints[i]->chainIndex = static_cast<int>(i);
  }
  // A kinematic root never pairs with its (first) chain's links either.
  if (BodyRecord* root = chain->body(0); root && !plan.freeRoot && root->chainKey == 0) root->chainKey = chain->key();
  m_chains.push_back(std::move(chain));
}

void World::MakeBulletJoint(JointRecord& j) {
  btRigidBody& other = j.connected ? *j.connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<JointConstraint>(j, *j.body->body, other);
  m_world->addConstraint(&j.constraint->constraint());  // PairFilter keeps joined bodies apart
  m_bulletJoints.push_back(&j);
}

void World::ApplyJointChanges() {
  for (JointRecord* j : m_bulletJoints) {
    if (j->changes == 0) continue;
    j->constraint->Apply(*j);
    j->changes = 0;
  }
  m_jointChanges = false;
}

// ---------------------------------------------------------------------------
// Poses in and out

void World::ReadPose(const BodyRecord& b, Vector3d& position, Quaterniond& rotation) const {
  const Transform& t = b.rb->transform();
  rotation = ToDouble(t.rotation());
  position = Vector3d(t.position()) + rotation * b.com;
}

// A transform's version moves on only when it goes from up to date to
// stale, so a version is read with the pose up to date: a later move of a
// parent then shows.
void World::WritePose(BodyRecord& b, const Vector3d& position, const Quaterniond& rotation) {
  Transform& t = b.rb->transform();
  b.stepPosition = position;
  b.stepRotation = rotation;
  t.SetPositionAndRotation(ToFloat(position - rotation * b.com), ToFloat(rotation));
  b.writtenVersion = CurrentVersion(t);
}

void World::SyncBodiesIn(double h) {
  for (auto& record : m_bodies) {
    BodyRecord& b = *record;
    b.velocityBefore = Vector3d(b.rb->velocity());
    if (b.mode == BodyMode::Dynamic) {
      TakeInDynamic(b, h);
    } else if (b.mode == BodyMode::Kinematic) {
      TakeInKinematic(b, h);
    }
  }
}

// A transform moved by code teleports the body. Bullet damps the velocity
// first and then adds forces and gravity, v <- v / (1 + drag dt) + (F/m + g) dt,
// so every force mode goes in as the force that makes its velocity change
// over the step, m dv / dt (torques: I dw / dt), exactly as the chain solver does.
void World::TakeInDynamic(BodyRecord& b, double h) {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.body;
  if (rb.transform().worldVersion() != b.writtenVersion) {
    Vector3d position;
    Quaterniond rotation;
    ReadPose(b, position, rotation);
    const btTransform pose = MakeTransform(position, rotation);
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    r.updateInertiaTensor();
    b.writtenVersion = CurrentVersion(rb.transform());
    PlaceTriggers(b);
  }
  if (rb.m_velocitySet) r.setLinearVelocity(ToBt(Vector3d(rb.m_velocity)));
  if (rb.m_angularVelocitySet) r.setAngularVelocity(ToBt(Vector3d(rb.m_angularVelocity)));
  rb.m_velocitySet = rb.m_angularVelocitySet = false;
  if (rb.m_forces.any) {
    const Rigidbody::PendingForces& f = rb.m_forces;
    const Vector3d perStep = Vector3d(f.impulse) + b.mass * Vector3d(f.velocityChange);
    r.applyCentralForce(ToBt(Vector3d(f.force) + b.mass * Vector3d(f.acceleration) + perStep / h));
    rb.m_forces = {};
  }
  if (rb.m_torques.any) {
    const Rigidbody::PendingForces& f = rb.m_torques;
    const btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
    const Vector3d spin = Vector3d(f.acceleration) + Vector3d(f.velocityChange) / h;  // per unit time
    r.applyTorque(ToBt(Vector3d(f.force) + Vector3d(f.impulse) / h) + inertia * ToBt(spin));
    rb.m_torques = {};
  }
  r.setAngularVelocity(ToBt(ClampedSpin(FromBt(r.getAngularVelocity()), rb.maxAngularVelocity())));
}

// The transform's pose is the target of this step; the velocity is the
// motion from the previous pose (interpolation transform) to it over h.
void World::TakeInKinematic(BodyRecord& b, double h) {
  Rigidbody& rb = *b.rb;
  btRigidBody& r = *b.body;
  const btTransform previous = r.getWorldTransform();
  if (rb.transform().worldVersion() != b.writtenVersion) {
    ReadPose(b, b.stepPosition, b.stepRotation);
    r.setWorldTransform(MakeTransform(b.stepPosition, b.stepRotation));
    b.writtenVersion = CurrentVersion(rb.transform());
  }
  r.setInterpolationWorldTransform(previous);
  r.saveKinematicState(h);
  rb.m_forces = {};
  rb.m_torques = {};
  rb.m_velocitySet = rb.m_angularVelocitySet = false;
  PlaceTriggers(b);
}

void World::StepChains(double h) {
  for (auto& chain : m_chains) chain->PreStep(*this, h);
}

// Dynamic bodies and chain links to their transforms. A body nested under
// another body is moved again when its parent is written after it, so the
// versions are checked and such bodies written once more.
void World::WriteBack() {
  for (auto& record : m_bodies) {
    BodyRecord& b = *record;
    Rigidbody& rb = *b.rb;
    btRigidBody& r = *b.body;
    if (b.mode == BodyMode::Kinematic) {
      rb.m_velocity = ToFloat(FromBt(r.getLinearVelocity()));
      rb.m_angularVelocity = ToFloat(FromBt(r.getAngularVelocity()));
    } else if (b.mode == BodyMode::Dynamic) {
      const Vector3d w = ClampedSpin(FromBt(r.getAngularVelocity()), rb.maxAngularVelocity());
      r.setAngularVelocity(ToBt(w));
      const btTransform& pose = r.getWorldTransform();
      WritePose(b, FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
      rb.m_velocity = ToFloat(FromBt(r.getLinearVelocity()));
      rb.m_angularVelocity = ToFloat(w);
      PlaceTriggers(b);
    }
  }
  for (auto& chain : m_chains) chain->WriteBack(*this);
  for (int pass = 0; pass < kMaxNestingPasses; ++pass) {
    bool again = false;
    for (auto& record : m_bodies) {
      BodyRecord& b = *record;
      if (b.mode == BodyMode::Kinematic || b.rb->transform().worldVersion() == b.writtenVersion) continue;
      WritePose(b, b.stepPosition, b.stepRotation);
      again = true;
    }
    if (!again) break;
  }
  for (auto& record : m_bodies) {
    BodyRecord& b = *record;
    if (b.mode == BodyMode::Kinematic) continue;
    for (auto* list : {&b.solids, &b.triggers}) {
      for (ColliderRecord* c : *list) c->seenVersion = CurrentVersion(c->collider->transform());
    }
  }
}

// ---------------------------------------------------------------------------
// Queries

bool World::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) {
  hit = RaycastHit{};
  const double length = glm::length(Vector3d(direction));
  if (!IsFinite(Vector3d(origin)) || !IsFinite(Vector3d(direction)) || !(length > 1e-12) || !(maxDistance >= 0)) {
    Log("Physics.Raycast: ignored a ray with a non-finite origin or direction, a zero direction or a bad distance");
    return false;
  }
  Flush();
  m_world->updateAabbs();
  const double reach = std::isinf(maxDistance) ? kInfiniteRay : static_cast<double>(maxDistance);
  const btVector3 from = ToBt(Vector3d(origin));
  const btVector3 to = from + ToBt(Vector3d(direction) / length) * reach;
  ClosestRay ray(from, to);
  m_world->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const auto* owner = static_cast<const ObjectOwner*>(ray.m_collisionObject->getUserPointer());
  ColliderRecord* c = nullptr;
  if (owner && owner->collider) {
    c = owner->collider;
  } else if (owner && owner->body && !owner->body->solids.empty()) {
    const auto& solids = owner->body->solids;
    const int i = ray.childIndex;
    c = (i >= 0 && static_cast<std::size_t>(i) < solids.size()) ? solids[static_cast<std::size_t>(i)] : solids[0];
  }
  if (!c) return false;
  hit.collider = c->collider;
  hit.rigidbody = c->collider->attachedRigidbody();
  hit.point = ToFloat(FromBt(ray.m_hitPointWorld));
  hit.normal = ToFloat(FromBt(ray.m_hitNormalWorld.normalized()));
  hit.distance = static_cast<float>(ray.m_closestHitFraction * reach);
  return true;
}

}  // namespace engine::physics_detail
