/*
 * Converts between world space, clip space and screen pixels for a perspective camera, without
 * keeping any state. The projection and both point conversions first pass their parameters through
 * Sanitised(), so a bad lens value does not reach the tangent or the divisions. The two
 * conversions share one scaling: at depth 1 half the view's height is tan(fov / 2), and half its
 * width is that times the aspect. Problem() runs the same tests as Sanitised() but names the first
 * failure instead of mending it.
 */
#include "engine/render/CameraMath.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

}  // namespace

Matrix4 CameraMath::ViewMatrix(const Vector3& position, const Quaternion& rotation) {
  // Inverse of the camera's own pose: un-rotate after un-translating.
  const Matrix4 unrotate = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  // The translation stands on the right so that it applies first: for a camera at (0, 0, -10) the
  // world origin moves to z = 10 before it is turned.
  return unrotate * glm::translate(Matrix4(1.0f), -position);
}

Matrix4 CameraMath::ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  CameraParams camera;
  camera.fieldOfView = fieldOfViewDegrees;
  camera.aspect = aspect;
  camera.nearClip = nearClip;
  camera.farClip = farClip;
  return ProjectionMatrix(camera);
}

Matrix4 CameraMath::ProjectionMatrix(const CameraParams& input) {
  const CameraParams c = Sanitised(input);
  return glm::perspectiveLH_NO(c.fieldOfView * kDeg2Rad, c.aspect, c.nearClip, c.farClip);
}

Ray CameraMath::ScreenPointToRay(const CameraParams& input, const Vector2& point, const Vector2& screenSize) {
  const CameraParams c = Sanitised(input);
  const Quaternion rotation = glm::normalize(c.rotation);
  // Without a usable screen or point there is no pixel to aim through, so the ray runs straight
  // ahead.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f) || !Finite(point.x) || !Finite(point.y)) {
    return {c.position + Forward(rotation) * c.nearClip, Forward(rotation)};
  }
  // Pixels become -1 to 1 across the screen: on a width of 800, x = 600 gives 0.5 and the centre,
  // 400, gives 0.
  const float ndcX = 2.0f * point.x / screenSize.x - 1.0f;
  const float ndcY = 2.0f * point.y / screenSize.y - 1.0f;
  const float tanHalf = std::tan(c.fieldOfView * kDeg2Rad * 0.5f);
  // In view space the near plane point is near * (x, y, 1).
  const Vector3 local(ndcX * tanHalf * c.aspect, ndcY * tanHalf, 1.0f);
  // The origin scales the unnormalised vector, whose z is 1, so it lies on the near plane. Scaling
  // the normalised one would put it on a sphere around the camera.
  return {c.position + rotation * (local * c.nearClip), rotation * glm::normalize(local)};
}

Vector3 CameraMath::WorldToScreenPoint(const CameraParams& input, const Vector3& world, const Vector2& screenSize) {
  const CameraParams c = Sanitised(input);
  const Vector3 local = glm::conjugate(glm::normalize(c.rotation)) * (world - c.position);
  // A point level with the camera has no projection, and dividing by its depth would blow up.
  if (std::abs(local.z) < 1e-12f) return {screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f};
  const float tanHalf = std::tan(c.fieldOfView * kDeg2Rad * 0.5f);
  // Behind the camera local.z is negative, which mirrors x and y about the screen centre, so check
  // the sign of the returned z before using the pixel.
  const float ndcX = local.x / (local.z * tanHalf * c.aspect);
  const float ndcY = local.y / (local.z * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y, local.z};
}

std::string CameraMath::Problem(const CameraParams& c) {
  if (!Finite(c.position)) return "camera position is not finite";
  const float q = glm::dot(c.rotation, c.rotation);
  if (!Finite(q) || q < 1e-12f) return "camera rotation is not a rotation";
  if (!(c.fieldOfView > 0.0f && c.fieldOfView < 180.0f)) return "field of view " + Number(c.fieldOfView) + " is outside (0, 180)";
  if (!(c.aspect > 0.0f) || !Finite(c.aspect)) return "aspect " + Number(c.aspect) + " is not positive";
  if (!(c.nearClip > 0.0f) || !Finite(c.nearClip)) return "near clip " + Number(c.nearClip) + " is not positive";
  if (!(c.farClip > c.nearClip) || !Finite(c.farClip)) return "far clip " + Number(c.farClip) + " is not beyond the near clip";
  return {};
}

CameraParams CameraMath::Sanitised(const CameraParams& c) {
  const CameraParams defaults;
  CameraParams out = c;
  if (!Finite(out.position)) out.position = defaults.position;
  const float q = glm::dot(out.rotation, out.rotation);
  if (!Finite(q) || q < 1e-12f) out.rotation = defaults.rotation;
  if (!(out.fieldOfView > 0.0f && out.fieldOfView < 180.0f)) out.fieldOfView = defaults.fieldOfView;
  if (!(out.aspect > 0.0f) || !Finite(out.aspect)) out.aspect = defaults.aspect;
  if (!(out.nearClip > 0.0f) || !Finite(out.nearClip)) out.nearClip = defaults.nearClip;
  // Comes after near because it is tested against the mended near. Doubling keeps far beyond a
  // large near: near 2000 with far 10 gives max(1000, 4000) = 4000.
  if (!(out.farClip > out.nearClip) || !Finite(out.farClip)) out.farClip = std::max(defaults.farClip, out.nearClip * 2.0f);
  return out;
}

}  // namespace engine
