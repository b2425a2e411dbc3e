#pragma once
// The scene's eye: a perspective camera looking along its transform's forward
// (+z unrotated), up along its up, as CameraMath describes.
//
// The main camera (Camera::main) is the first enabled camera on an active
// object that is tagged main, or else the first enabled one; "first" is the
// order in which they were enabled. The render system draws through it.
//
// The aspect follows the screen (Screen::width / height) until set; drawing
// uses the drawn target's size instead, which the host keeps equal to the
// screen. Bad values (a field of view outside (0, 180), near not positive,
// far not beyond near, a non-finite or non-positive aspect) log one line and
// keep the old value.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Ray.h"

namespace engine {

// Whether the camera also renders a depth texture alongside the image. The
// toon pass samples none today, so the mode is kept for the game to read.
enum class DepthTextureMode { None, Depth };

class Camera : public Component {
 public:
  ~Camera() override;

  static Camera* main();

  float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return m_near; }
  void SetNearClipPlane(float metres);
  float farClipPlane() const { return m_far; }
  void SetFarClipPlane(float metres);
  // Width over height: the screen's unless set.
  float aspect() const;
  void SetAspect(float aspect);
  // Back to following the screen.
  void ResetAspect() { m_aspectSet = false; }

  DepthTextureMode depthTextureMode() const { return m_depthTextureMode; }
  void SetDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }

  bool taggedMain() const { return m_taggedMain; }
  void SetTaggedMain(bool value) { m_taggedMain = value; }

  // What the view is cleared to before the scene is drawn.
  Color backgroundColor() const { return m_background; }
  void SetBackgroundColor(const Color& color) { m_background = color; }

  // The ray from the near plane through a screen point (pixels from the
  // bottom-left of the screen, y up).
  Ray ScreenPointToRay(const Vector2& screenPoint) const;
  // A world point in screen pixels; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // The camera as the 3D pass takes it, for a target of this size in pixels
  // (the aspect comes from that size unless set).
  CameraParams Params(const Vector2& targetSize) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static Vector2 ScreenSize();

  float m_fieldOfView = 60.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  float m_aspect = 9.0f / 16.0f;
  bool m_aspectSet = false;
  bool m_taggedMain = false;
  DepthTextureMode m_depthTextureMode = DepthTextureMode::None;
  Color m_background{0.56f, 0.80f, 0.98f, 1.0f};
};

}  // namespace engine
