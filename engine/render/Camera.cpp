/*
 * Keeps a camera's lens settings usable and turns them, with its object's transform, into the
 * CameraParams that CameraMath works on. The lens setters test a value before storing it, so a
 * refused one changes nothing. Enabling and disabling move the camera in and out of the shared
 * EnabledList that main() searches. Both point conversions go through Params() with the current
 * screen size.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/detail/EnabledList.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

void Refuse(const Camera& camera, const std::string& what, float value) {
  Log("Camera '" + camera.gameObject().name() + "': " + what + " " + std::to_string(value) +
      " is not usable; kept the old value");
}

}  // namespace

// Leaves the list here as well as in OnDisable, so main() cannot find a destroyed camera.
Camera::~Camera() { EnabledList<Camera>::Remove(this); }

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }

Camera* Camera::main() {
  const auto& cameras = EnabledList<Camera>::Items();
  for (Camera* c : cameras)
    if (c->m_taggedMain) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::SetFieldOfView(float degrees) {
  // Negated range tests, here and below, also refuse NaN, which fails every comparison.
  if (!(degrees > 0.0f && degrees < 180.0f)) return Refuse(*this, "field of view", degrees);
  m_fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float metres) {
  // Near is held against the current far, and far against the current near, so order matters when
  // both move: from 0.3 and 1000 to 2000 and 5000, far must be set first.
  if (!(metres > 0.0f) || !std::isfinite(metres) || !(metres < m_far)) return Refuse(*this, "near plane", metres);
  m_near = metres;
}

void Camera::SetFarClipPlane(float metres) {
  if (!(metres > m_near) || !std::isfinite(metres)) return Refuse(*this, "far plane", metres);
  m_far = metres;
}

void Camera::SetAspect(float aspect) {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) return Refuse(*this, "aspect", aspect);
  m_aspect = aspect;
  m_aspectSet = true;
}

Vector2 Camera::ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Camera::aspect() const {
  if (m_aspectSet) return m_aspect;
  const Vector2 s = ScreenSize();
  return s.x / s.y;
}

CameraParams Camera::Params(const Vector2& targetSize) const {
  CameraParams p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  p.fieldOfView = m_fieldOfView;
  // A target with an empty side has no usable ratio, so aspect() steps in. Otherwise 1080 by 1920
  // gives 0.5625.
  p.aspect = m_aspectSet || !(targetSize.x > 0.0f && targetSize.y > 0.0f) ? aspect() : targetSize.x / targetSize.y;
  p.nearClip = m_near;
  p.farClip = m_far;
  return p;
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
  const Vector2 size = ScreenSize();
  return CameraMath::ScreenPointToRay(Params(size), screenPoint, size);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector2 size = ScreenSize();
  return CameraMath::WorldToScreenPoint(Params(size), world, size);
}

}  // namespace engine
