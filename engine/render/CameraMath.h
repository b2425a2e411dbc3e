#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

// What the 3D pass needs of a camera. The camera looks along its rotation's
// forward (+z when unrotated), up is +y: a left-handed view, as the world.
struct CameraParams {
  Vector3 position{0.0f};
  Quaternion rotation = IdentityRotation();
  float fieldOfView = 60.0f;  // vertical, degrees, in (0, 180)
  float aspect = 540.0f / 960.0f;  // width / height
  float nearClip = 0.3f;  // metres, > 0
  float farClip = 1000.0f;  // metres, > nearClip
};

// View and projection for that camera, and the rays through screen points.
// Screen points are pixels from the bottom-left corner, y up. Bad camera
// values make these use the defaults above (Problem() says which is bad).
class CameraMath {
 public:
  // World to view space: the camera at the origin looking along +z.
  static Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
  // View space to GL clip space (depth -1 at near, 1 at far), left-handed.
  static Matrix4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
  static Matrix4 ViewMatrix(const CameraParams& camera) { return ViewMatrix(camera.position, camera.rotation); }
  static Matrix4 ProjectionMatrix(const CameraParams& camera);

  // The ray from the near plane through a screen point (pixels, bottom-left
  // origin); the screen centre gives the camera's forward.
  static Ray ScreenPointToRay(const CameraParams& camera, const Vector2& point, const Vector2& screenSize);
  // A world point to screen pixels (bottom-left origin); z is the distance
  // along the camera's forward (negative behind it).
  static Vector3 WorldToScreenPoint(const CameraParams& camera, const Vector3& world, const Vector2& screenSize);

  // Empty when the camera can be used as it is; otherwise one line saying why.
  static std::string Problem(const CameraParams& camera);
  // The camera with bad values replaced by the defaults.
  static CameraParams Sanitised(const CameraParams& camera);
};

}  // namespace engine
