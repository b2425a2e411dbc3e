/*
 * Solves the camera pose that fits the live targets and eases the camera toward it. Each
 * LateUpdate derives the angles, collects target positions, has Framed work out the pose, lets
 * Problem vet it and only then moves the transform. The SetTargets overloads replace the list this
 * reads; the one taking a vector of objects also resets the smoothing. Awake has to run before any
 * of this, since it finds the camera and records the defaults.
 */
#include "game/visuals/FramingRig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/visuals/CameraPlayer.h"
#include "game/visuals/CameraTarget.h"
#include "game/visuals/M_Camera.h"

namespace game {
namespace {

// The projection plane lies this far beyond the farthest target, so that no
// target ever sits on it and a lone target is seen from 3 m away.
constexpr float kPlaneBeyondFarthest = 3.0f;

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

void FramingRig::Awake() {
  defaultPitch = Pitch;
  defaultSmoothTime = MoveSmoothTime;
  _camera = GetComponent<engine::Camera>();
}

// --- targets ---

void FramingRig::SetTargets(const std::vector<engine::GameObject*>& targets) {
  // A new player: start at its pose and jump to the framed pose on the next
  // update, then ease back to normal following over a second.
  M_Camera* cameras = M_Camera::I();
  engine::Transform* player = CameraPlayer::Current();
  if (cameras && cameras->mainCamera && player) {
    cameras->mainCamera->transform().SetPositionAndRotation(player->position(), player->rotation());
  }
  MoveSmoothTime = 1.0f;
  if (cameras) cameras->TweenSmoothTime(defaultSmoothTime, 1.0f, 0.0f);
  _targets.assign(targets.begin(), targets.end());
}

void FramingRig::SetTargets(const std::vector<CameraTarget*>& targets) {
  _targets.clear();
  // Null entries are dropped here because reaching their game object would dereference them.
  for (CameraTarget* target : targets)
    if (target) _targets.emplace_back(&target->gameObject());
}

void FramingRig::SetTargets(std::span<engine::GameObject* const> targets) {
  _targets.assign(targets.begin(), targets.end());
}

void FramingRig::SetTargets(std::span<engine::GameObject* const> targets, float _pitch) {
  _targets.assign(targets.begin(), targets.end());
  Pitch = _pitch;
}

std::vector<engine::Ref<engine::GameObject>> FramingRig::GetTargets() const { return _targets; }

void FramingRig::LiveTargetPositions(std::vector<engine::Vector3>& positions) const {
  positions.clear();
  // A destroyed or inactive target stays in the list but is not framed.
  for (const engine::Ref<engine::GameObject>& target : _targets)
    if (engine::GameObject* go = target.Get(); go && go->activeInHierarchy()) positions.push_back(go->transform().position());
}

// --- framing ---

ProjectionHits FramingRig::TargetProjectionHits(const engine::Vector3& point, float zp, ProjectionEdgeHits axis,
                                                float halfAngle) {
  const float c = axis == ProjectionEdgeHits::LEFT_RIGHT ? point.x : point.y;
  // The reach grows with the point's distance from the plane: c = 2, z = 5, zp = 8 and a half
  // angle of 45 degrees give s = 3, so the edges are 5 and -1.
  const float s = (zp - point.z) * std::tan(halfAngle);
  return {c + s, c - s};
}

ProjectionHits FramingRig::ViewProjectionEdgeHits(std::span<const engine::Vector3> points, float zp,
                                                  ProjectionEdgeHits axis, float halfAngle) {
  // Starting from the infinities lets the first point set both edges. An empty span would return
  // them unchanged, which Framed rules out beforehand.
  float max = -std::numeric_limits<float>::infinity();
  float min = std::numeric_limits<float>::infinity();
  for (const engine::Vector3& point : points) {
    const ProjectionHits hits = TargetProjectionHits(point, zp, axis, halfAngle);
    max = std::max(max, hits.Max);
    min = std::min(min, hits.Min);
  }
  return {max, min};
}

float FramingRig::RequiredCameraPerpedicularDistanceFromProjectionPlane(const ProjectionHits& hits,
                                                                        float halfAngle) {
  // Edges 5 and -1 span 6, so with a half angle of 45 degrees the camera stands 3 in front of the
  // plane.
  return (hits.Max - hits.Min) * 0.5f / std::tan(halfAngle);
}

PositionAndRotation FramingRig::TargetPositionAndRotation() const {
  std::vector<engine::Vector3> points;
  LiveTargetPositions(points);
  return Framed(points);
}

PositionAndRotation FramingRig::Framed(std::span<engine::Vector3> points) const {
  const engine::Camera* camera = _camera.Get();
  if (!camera || points.empty()) return {transform().position(), transform().rotation()};

  const float halfVertical = camera->fieldOfView() * engine::kDeg2Rad * 0.5f;
  // Aspect scales the view's width, not its angle, so the conversion goes through tangents: a
  // vertical half angle of 30 degrees at aspect 2 gives about 49 degrees, not 60.
  const float halfHorizontal = std::atan(std::tan(halfVertical) * camera->aspect());
  const engine::Quaternion rotation = engine::Euler(Pitch, Yaw, Roll);
  const engine::Quaternion inverse = glm::inverse(rotation);

  float farthest = -std::numeric_limits<float>::infinity();
  for (engine::Vector3& point : points) {
    // Undoing the rotation makes x and y the screen axes and z the depth, which the edge
    // calculations rely on. The caller's points are overwritten.
    point = inverse * point;
    farthest = std::max(farthest, point.z);
  }
  const float zp = farthest + kPlaneBeyondFarthest;

  const ProjectionHits h = ViewProjectionEdgeHits(points, zp, ProjectionEdgeHits::LEFT_RIGHT, halfHorizontal)
                               .AddPadding(PaddingRight, PaddingLeft);
  const ProjectionHits v = ViewProjectionEdgeHits(points, zp, ProjectionEdgeHits::TOP_BOTTOM, halfVertical)
                               .AddPadding(PaddingUp, PaddingDown);
  const float distance = std::max(RequiredCameraPerpedicularDistanceFromProjectionPlane(v, halfVertical),
                                  RequiredCameraPerpedicularDistanceFromProjectionPlane(h, halfHorizontal));
  // The midpoint of the padded edges centres the view: 6.5 and -2.5 put x at 2. Unequal paddings
  // shift it toward the side with more room.
  const engine::Vector3 local((h.Max + h.Min) * 0.5f, (v.Max + v.Min) * 0.5f, zp - distance);
  return {rotation * local, rotation};
}

// --- each frame ---

void FramingRig::UpdateAngles() {
  const float heading = playerToFollow ? playerToFollow->transform().eulerAngles().y : 0.0f;
  Yaw = heading - yawAdd;

  // Restarts from the default each frame, as the tilt would otherwise pile up. With a default of
  // 20 and a player pointing 30 degrees downhill, Pitch becomes 20 + 15 = 35.
  Pitch = defaultPitch;
  if (engine::Transform* player = CameraPlayer::Current()) {
    // Pointing downhill reads 0..90 degrees, uphill 270..360: only downhill tilts.
    const float x = player->eulerAngles().x;
    if (x <= 180.0f) Pitch += x * 0.5f;
  }
}

const char* FramingRig::Problem(const PositionAndRotation& framed) const {
  if (!_camera) return "no camera on its object";
  // Checked because std::clamp would let a NaN through, and since each new position builds on the
  // last, the camera could not recover from it.
  if (!std::isfinite(MoveSmoothTime)) return "MoveSmoothTime is not a number";
  if (!Finite(framed.Position) || !Finite(framed.Rotation))
    return "the framed pose is not finite (check Pitch, Yaw, Roll, the paddings and the targets' positions)";
  return nullptr;
}

void FramingRig::LateUpdate() {
  UpdateAngles();
  LiveTargetPositions(m_points);
  // With nothing live to frame the camera holds still, and the last reported problem is left as it
  // was.
  if (m_points.empty()) return;
  const PositionAndRotation framed = Framed(m_points);
  const char* problem = Problem(framed);
  // Comparing pointers is enough, as each kind of trouble has its own literal in Problem.
  if (problem && problem != m_reportedProblem)  // once, not every frame
    engine::Log("FramingRig '" + gameObject().name() + "': " + problem + "; the camera stays");
  // Stored even when null, so trouble that clears and later returns is logged again.
  m_reportedProblem = problem;
  if (problem) return;

  // The clamp prevents overshooting the framed pose or backing away from it. At 0.19 with 10 m to
  // go, this frame covers 1.9 m and the next 1.539 m if the pose stays put.
  const float t = std::clamp(MoveSmoothTime, 0.0f, 1.0f);
  engine::Transform& self = transform();
  const engine::Vector3 position = self.position() + (framed.Position - self.position()) * t;
  self.SetPositionAndRotation(position, engine::Lerp(self.rotation(), framed.Rotation, t));
}

}  // namespace game
