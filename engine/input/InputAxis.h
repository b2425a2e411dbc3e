#pragma once
// A named input axis: two keys and one gamepad stick axis give a target in
// -1..1, and the axis value follows the target at a fixed rate, so a key
// press eases in and a release eases out. Reversing the direction snaps the
// value through zero first, so steering turns round at once.
//
// Rates, per second: `sensitivity` while the value moves away from zero,
// `gravity` while it falls back toward zero. The target is whichever of the
// key target (-1, 0 or 1) and the stick (past its dead zone, rescaled) is
// larger in size; a key wins a tie.
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

enum class StickAxis { X, Y };

struct AxisSettings {
  std::string name;
  KeyCode positiveKey = KeyCode::None;
  KeyCode negativeKey = KeyCode::None;
  int gamepad = -1;                    // 0 = first gamepad, 1 = second; -1 none
  StickAxis stickAxis = StickAxis::X;  // of the left stick, y up
  float sensitivity = 3.0f;
  float gravity = 3.0f;
  float stickDeadZone = 0.19f;
  bool snap = true;
};

class InputAxis {
 public:
  explicit InputAxis(AxisSettings settings);

  const AxisSettings& settings() const { return m_settings; }
  // The target from the key states and a stick value, without smoothing.
  float Target(bool positiveHeld, bool negativeHeld, float stick) const;
  // Moves the value toward the target by the rates; a bad delta time counts as zero.
  void Step(float target, float deltaTime);

  float value() const { return m_value; }
  float raw() const { return m_raw; }
  void Reset();

 private:
  float StickValue(float stick) const;

  AxisSettings m_settings;
  float m_value = 0.0f;
  float m_raw = 0.0f;
};

}  // namespace engine
