#pragma once
// Everything the host reports about keys, gamepads and touches, turned into
// per-frame answers. The host reports between frames (SetKey, sticks, the
// back button, fingers); BeginFrame, once at the start of each frame's
// update phase, applies the reports in order and advances the axes. Reads
// during the frame see that state: GetKeyDown and GetKeyUp are true in the
// frame after the key went down or up (a press and release between two frames
// gives both), and GetKey holds from the down's frame until the up's.
//
// Default axes: Horizontal_1 (A/D and the first gamepad's left stick x),
// Vertical_1 (S/W and its y), Horizontal_2 (the left and right arrows and the
// second gamepad's x), Vertical_2 (the down and up arrows and its y); positive
// is right and up. The back key is Escape or the phone's back button.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/FingerTracker.h"
#include "engine/input/InputAxis.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputState {
 public:
  static constexpr int kGamepadCount = 2;

  InputState();
  static std::vector<AxisSettings> DefaultAxes();

  // --- reported by the host ---
  void SetKey(KeyCode key, bool down);
  // Lets go of every held key at the next frame (the window lost the focus).
  void ReleaseAllKeys();
  // The left stick of gamepad 0 or 1 in -1..1, y up; values are clamped.
  void SetGamepadStick(int gamepad, const Vector2& leftStick);
  // The phone's back button: a press and release.
  void PressBack();
  void FingerDown(int id, const Vector2& screenPosition) { m_fingers.Down(id, screenPosition); }
  void FingerMove(int id, const Vector2& screenPosition) { m_fingers.Move(id, screenPosition); }
  void FingerUp(int id, const Vector2& screenPosition) { m_fingers.Up(id, screenPosition); }

  // --- once per frame ---
  // Real (unscaled) seconds since the previous frame.
  void BeginFrame(float deltaTime);

  // --- reads ---
  // An unknown name logs once per name and reads 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool BackPressed() const;
  Vector2 gamepadStick(int gamepad) const;

  // Adds an axis or replaces the one with the same name. A blank name, a
  // gamepad other than -1, 0 or 1, or a negative or non-finite rate logs one
  // line and changes nothing.
  bool SetAxis(const AxisSettings& settings);

  const std::vector<Finger>& fingers() const { return m_fingers.fingers(); }
  FingerTracker::ListenerId AddFingerListener(FingerListener listener, Object* owner = nullptr) {
    return m_fingers.AddListener(std::move(listener), owner);
  }
  void RemoveFingerListener(FingerTracker::ListenerId id) { m_fingers.RemoveListener(id); }

 private:
  void ApplyKeyReports();
  void AdvanceAxes(float deltaTime);
  const InputAxis* FindAxis(std::string_view name) const;
  float StickComponent(const AxisSettings& settings) const;

  std::vector<std::pair<KeyCode, bool>> m_keyReports;
  std::array<bool, kKeyCodeCount> m_held{};
  std::array<bool, kKeyCodeCount> m_down{};
  std::array<bool, kKeyCodeCount> m_up{};
  std::array<Vector2, kGamepadCount> m_sticks{};
  std::vector<InputAxis> m_axes;
  FingerTracker m_fingers;
  mutable std::set<std::string, std::less<>> m_unknownAxes;
};

}  // namespace engine
