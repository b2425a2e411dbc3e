#pragma once
// A short shake of the camera it sits on, for a hit the player should feel
// in the eyes too. It adds to the pose the framing rig chose, after the rig
// has moved the camera, and takes it away again before the rig moves it the
// next frame, so the rig always frames from its own pose and the shake never
// drags it along. A pose set by anyone else in between (a new level's jump)
// is kept as it is.
//
// The strength is a "trauma" from 0 to 1: each kick adds to it, it drains
// away in real time (a slow-down of the game does not stretch it), and the
// camera moves by its square, so a small kick is a tremor and a big one a
// jolt that dies off softly. The wobble is a sum of sines at unrelated
// rates: smooth, the same in every run, and it draws nothing from the
// shared random generator, so a shake never changes the play.
#include "engine/core/Component.h"
#include "game/base/Types.h"

namespace game {

class CameraShake : public engine::Component {
 public:
  float maxOffset = 0.12f;      // m the camera moves sideways and up at trauma 1
  float maxAngle = 1.5f;        // degrees it rolls and pitches at trauma 1
  float drainPerSecond = 1.8f;  // trauma lost a second: a kick of 0.35 is gone in 0.2 s
  float rate = 18.0f;           // wobbles a second

  // Adds `amount` (0 to 1) to the trauma, which stays at most 1. Nothing
  // happens while the player asks for reduced motion (MotionAllowed).
  void Kick(float amount);
  float trauma() const { return m_trauma; }
  // The offset and turn the camera has this frame on top of the rig's pose.
  const Vector3& offset() const { return m_offset; }
  const Quaternion& turn() const { return m_turn; }

  void Update() override;      // the rig's pose back, before anything reads or moves the camera
  void LateUpdate() override;  // after the rig: the shake on top

 private:
  float m_trauma = 0.0f;
  float m_clock = 0.0f;  // s of real time the shake has run, for its wobble
  bool m_applied = false;
  Vector3 m_offset{0.0f};
  Quaternion m_turn{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 m_base{0.0f};  // the rig's pose under the shake
  Quaternion m_baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 m_shaken{0.0f};  // the pose the shake left, to tell whether anyone moved the camera since
  Quaternion m_shakenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
