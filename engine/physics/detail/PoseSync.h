#pragma once
// Private: poses and velocities between transforms and Bullet. A body's
// frame is its transform's; Bullet holds its centre-of-mass frame. Before a
// step, a dynamic body takes in what code did to it (a moved transform
// teleports it, set velocities replace its own, forces go in as the force
// that makes their velocity change over the step) and a kinematic body its
// transform as the step's target; after the step, dynamic bodies and the
// chains' links are written back, and bodies nested under bodies once more
// when their parent moved them.
#include <cstdint>

#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/SpatialMath.h"

namespace engine {
class Transform;
}  // namespace engine

namespace engine::physics_detail {

class PoseSync {
 public:
  explicit PoseSync(BodyList& bodies) : m_bodies(bodies) {}

  // A body's centre-of-mass pose from its transform, and back.
  void ReadPose(const BodyRecord& body, Vector3d& position, Quaterniond& rotation) const;
  void WritePose(BodyRecord& body, const Vector3d& position, const Quaterniond& rotation) const;
  // Trigger colliders that ride on a body follow its step pose.
  void PlaceTriggers(BodyRecord& body) const;
  // Every dynamic and kinematic body, before the chains and Bullet step.
  void TakeIn(double h) const;
  // Dynamic bodies, then the chains' links, to their transforms and components.
  void WriteBack(const ChainList& chains) const;
  // A transform's version with its world pose brought up to date first: a
  // version moves on only when the pose goes from up to date to stale, so a
  // later move of a parent then shows.
  static std::uint64_t CurrentVersion(const Transform& t);

 private:
  void TakeInDynamic(BodyRecord& body, double h) const;
  void TakeInKinematic(BodyRecord& body, double h) const;

  BodyList& m_bodies;
};

}  // namespace engine::physics_detail
