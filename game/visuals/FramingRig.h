#pragma once
// Keeps a set of target objects in view. After each frame's updates it works
// out the camera pose that frames every target at the rig's pitch, yaw and
// roll, with padding on each side, and moves its camera part of the way there.
//
// Framing works in the frame of the wanted rotation R: every target q = R^-1 p
// is pushed out to a projection plane 3 m beyond the farthest one, where it
// covers c +- (z_p - q.z) tan(half angle) on each screen axis. The camera backs
// off from that plane until the widest axis fits, centred on the covered
// rectangle. A target then sits at least its padding inside the view's edge,
// measured in metres at the target's own depth.
//
// The values of the fields below are the game's tuning (docs/tuning.md, "Camera").
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace game {

class CameraTarget;

// How far the targets reach along one screen axis, on the projection plane.
struct ProjectionHits {
  const float Max;
  const float Min;

  // Max pushed up by paddingToMax, Min down by paddingToMin.
  ProjectionHits AddPadding(float paddingToMax, float paddingToMin) const {
    return {Max + paddingToMax, Min - paddingToMin};
  }
};

// A camera pose in world space.
struct PositionAndRotation {
  const engine::Vector3 Position;
  const engine::Quaternion Rotation;
};

class FramingRig : public engine::Component {
 public:
  enum class ProjectionEdgeHits : std::int32_t { TOP_BOTTOM = 0, LEFT_RIGHT = 1 };

  // Orientation used for framing, degrees. Pitch and Yaw are recomputed every
  // frame from the players; Roll keeps its value.
  float Pitch = 20.0f;
  float Yaw = 0.0f;
  float Roll = 0.0f;
  // Room kept beyond the outermost targets on each side, metres.
  float PaddingLeft = 1.5f;
  float PaddingRight = 1.5f;
  float PaddingUp = 2.0f;
  float PaddingDown = 1.5f;
  // Fraction of the remaining way to the framed pose covered each frame:
  // 1 snaps, 0 never moves. Per frame, not per second.
  float MoveSmoothTime = 0.19f;
  // Subtracted from the followed player's heading to give Yaw, degrees.
  float yawAdd = 0.0f;

  engine::Ref<engine::Camera> _camera;  // the camera on this object, taken on creation
  std::vector<engine::Ref<engine::GameObject>> _targets;  // what to frame
  engine::Ref<engine::Component> playerToFollow;  // whose heading sets Yaw (the Player)
  float defaultPitch = 0.0f;       // Pitch as it was on creation
  float defaultSmoothTime = 0.0f;  // MoveSmoothTime as it was on creation

  // A list of objects: snaps the camera onto the current player, then frames them.
  void SetTargets(const std::vector<engine::GameObject*>& targets);
  void SetTargets(std::initializer_list<engine::GameObject*> targets) {
    SetTargets(std::vector<engine::GameObject*>(targets));
  }
  // The targets' objects in list order; no snap.
  void SetTargets(const std::vector<CameraTarget*>& targets);
  // An array of objects; no snap.
  void SetTargets(std::span<engine::GameObject* const> targets);
  void SetTargets(std::span<engine::GameObject* const> targets, float _pitch);
  // A new list with the objects of _targets, in order (destroyed ones read empty).
  std::vector<engine::Ref<engine::GameObject>> GetTargets() const;

  // The pose that frames the live targets at the current Pitch, Yaw and Roll;
  // the rig's own pose when there is no camera or no live target.
  PositionAndRotation TargetPositionAndRotation() const;

  // The framing steps, public for what tests and tools want to see.
  // Extent of the points (in the framing frame) along one axis on the plane at depth zp.
  static ProjectionHits ViewProjectionEdgeHits(std::span<const engine::Vector3> points, float zp,
                                               ProjectionEdgeHits axis, float halfAngle);
  // The two edges one point covers on that plane.
  static ProjectionHits TargetProjectionHits(const engine::Vector3& point, float zp, ProjectionEdgeHits axis,
                                             float halfAngle);
  // How far in front of the plane the camera must stand to see all of `hits`.
  static float RequiredCameraPerpedicularDistanceFromProjectionPlane(const ProjectionHits& hits, float halfAngle);

  void Awake() override;
  void LateUpdate() override;

 private:
  void UpdateAngles();
  // World positions of the targets that are still alive.
  void LiveTargetPositions(std::vector<engine::Vector3>& positions) const;
  // Frames world points; turns them into the framing frame on the way.
  PositionAndRotation Framed(std::span<engine::Vector3> points) const;
  // Why the rig cannot move its camera this frame; nullptr when it can.
  const char* Problem(const PositionAndRotation& framed) const;

  std::vector<engine::Vector3> m_points;  // reused every frame
  const char* m_reportedProblem = nullptr;  // the trouble last logged, until it clears
};

}  // namespace game
