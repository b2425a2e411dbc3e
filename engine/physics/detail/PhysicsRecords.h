#pragma once
// Private: what the world keeps per body, collider and joint while they take
// part in the simulation. Records are owned by the World; a component points
// at its record while it is enabled, and the record at the component.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SpatialMath.h"

namespace engine {
class ConfigurableJoint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

class ChainArticulation;
class JointConstraint;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// Gravity on y (m/s^2), for every body that uses it.
inline constexpr double kGravityY = -9.81;

// A free body that stays slower than this (m/s and rad/s) for kSleepTime,
// together with everything it touches or is joined to, falls asleep: Bullet
// neither moves nor collides it until something awake touches it or code
// moves it, pushes it or sets its velocity. Slow enough that a piece lying
// on the road has stopped rolling when it goes to sleep.
inline constexpr double kSleepSpeed = 0.05;
inline constexpr double kSleepSpin = 0.1;
inline constexpr double kSleepTime = 1.0;  // s

// How Bullet sees a body.
enum class BodyMode : std::uint8_t {
  Dynamic,    // simulated by Bullet
  Kinematic,  // moved by its transform; mass 0 on the Bullet side
  ChainLink,  // simulated by the articulated solver; kinematic on the Bullet side
};

// The user pointer of every Bullet collision object.
struct ObjectOwner {
  BodyRecord* body = nullptr;          // the body it belongs to, if any
  ColliderRecord* collider = nullptr;  // set for a collider's own object (static or trigger)
  bool trigger = false;
};

// Change bits the components report.
namespace change {
inline constexpr std::uint32_t kMass = 1u << 0;
inline constexpr std::uint32_t kDrag = 1u << 1;
inline constexpr std::uint32_t kGravity = 1u << 2;
inline constexpr std::uint32_t kKinematic = 1u << 3;
inline constexpr std::uint32_t kDetection = 1u << 4;
inline constexpr std::uint32_t kMaxAngular = 1u << 5;
inline constexpr std::uint32_t kBodySettings = kMass | kDrag | kGravity | kMaxAngular;
// Joints.
inline constexpr std::uint32_t kConnected = 1u << 8;
inline constexpr std::uint32_t kAnchors = 1u << 9;
inline constexpr std::uint32_t kMotion = 1u << 10;
inline constexpr std::uint32_t kLimits = 1u << 11;
inline constexpr std::uint32_t kDrive = 1u << 12;
inline constexpr std::uint32_t kTarget = 1u << 13;
inline constexpr std::uint32_t kCollision = 1u << 14;
inline constexpr std::uint32_t kRest = 1u << 15;
}  // namespace change

struct ColliderRecord {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's own, kept: read every step
  std::uint32_t serial = 0;
  std::size_t index = 0;               // in World's list
  BodyRecord* body = nullptr;          // attached body, or nullptr (static)
  bool trigger = false;
  bool dirty = true;                   // geometry, trigger flag or attachment to be read again
  bool inWorld = false;                // its own object is in the Bullet world
  bool staticObject = false;           // that object is a static collider (not riding on a body)
  ColliderShape geometry;              // as built
  Vector3 scale{1.0f};                 // lossy scale as built
  std::uint64_t seenVersion = ~0ull;   // transform version last taken in
  // The body it would ride on now, found while the hierarchy's structure
  // version read `structureSeen`: only a structure change can change it.
  Rigidbody* attached = nullptr;
  std::uint64_t structureSeen = ~0ull;
  // Pose relative to the body's transform frame (attached), or to the world (static).
  Vector3d relPosition{0.0};
  Quaterniond relRotation{1, 0, 0, 0};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static or trigger: its own object
  ObjectOwner owner;
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  std::uint32_t serial = 0;
  std::size_t index = 0;
  BodyMode mode = BodyMode::Dynamic;
  BodyMode builtMode = BodyMode::Dynamic;  // as Bullet last took it
  bool inWorld = false;
  bool shapeDirty = true;
  bool modeDirty = true;               // Bullet flags, mass and filter to be set again
  std::uint32_t changes = 0;           // change bits not yet applied
  double mass = 1.0;
  Vector3d inertia{0.1};               // principal moments about the centre of mass, body axes
  Vector3d com{0.0};                   // centre of mass in the body's frame (world units)
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  std::unique_ptr<btCollisionShape> ownShape;   // compound or empty shape, when not a collider's
  btCollisionShape* shape = nullptr;            // what the Bullet body uses
  std::unique_ptr<btRigidBody> body;
  ObjectOwner owner;
  std::uint64_t writtenVersion = ~0ull;  // transform version after the engine last wrote or read it
  bool wroteStep = false;                // the last write-back moved its transform (not asleep)
  // Velocity at the start of the step (m/s): what a contact that began in it reports.
  Vector3d velocityBefore{0.0};
  // The pose for the coming step (COM frame), worked out before the chains step.
  Vector3d stepPosition{0.0};
  Quaterniond stepRotation{1, 0, 0, 0};
  // Chain membership (ChainLink mode, and kinematic roots for filtering).
  ChainArticulation* chain = nullptr;
  int chainIndex = -1;
  std::uint32_t chainKey = 0;          // same key: links of one chain, never paired
  std::uint32_t builtChainKey = 0;     // as the Bullet filter last saw it
  std::vector<BodyRecord*> joined;     // joined with collisions off
  bool jointRefs = false;              // a joint held it at the last plan: chains and constraints may point at it
  // Scratch of the structure's planning (StructurePlan), meaningless between plans.
  struct PlanScratch {
    int own = 0;                        // chain candidate joints on the body
    int children = 0;                   // candidates hanging from it
    bool inBullet = false;              // it takes part in a Bullet joint
    JointRecord* hanging = nullptr;     // its one child candidate
  } plan;
  std::vector<BodyRecord*> builtJoined;
};

struct JointRecord {
  ConfigurableJoint* joint = nullptr;
  std::uint32_t serial = 0;
  std::size_t index = 0;
  std::uint32_t changes = 0;
  // Resolved when the structure is built.
  enum class Path : std::uint8_t { Inert, Chain, Bullet };
  Path path = Path::Inert;
  BodyRecord* body = nullptr;
  BodyRecord* connected = nullptr;     // nullptr: the world
  ChainArticulation* chain = nullptr;
  int chainIndex = -1;
  std::unique_ptr<JointConstraint> constraint;
  // What the constraint was made between: kept over plans while these stay.
  BodyRecord* constraintBody = nullptr;
  BodyRecord* constraintConnected = nullptr;
  bool placed = false;                 // planning scratch: already in a chain
};

// The world's records, owned by it, in registration order (removal swaps the last in).
using BodyList = std::vector<std::unique_ptr<BodyRecord>>;
using ColliderList = std::vector<std::unique_ptr<ColliderRecord>>;
using JointList = std::vector<std::unique_ptr<JointRecord>>;
using ChainList = std::vector<std::unique_ptr<ChainArticulation>>;

}  // namespace engine::physics_detail
