#pragma once
// Keys and a gamepad lean the on-screen joystick, so a desktop player steers
// player 1 exactly as a finger does: the lean becomes a virtual touch on the
// joystick's base, through the user interface's pointer events, and the
// joystick's real press and release hooks run as for a finger (the hand
// tutorial closes on the first press and opens again after the release).
//
// The lean: the arrow keys and WASD (W up, D right; two keys give a
// diagonal, shortened to length 1), or else the first gamepad's left stick
// past its dead zone. It is one base radius from the centre for keys, the
// stick's own length for a gamepad. In the two-chain mode the arrow keys
// belong to player 2 (the Horizontal_2 and Vertical_2 axes) and lean nothing.
//
// The host calls Update between frames. Keys are read as the last frame
// dispatched them, so the touch follows a key by one frame; a touch is
// dispatched in the frame after the Update, like any other. The virtual
// pointer has its own id; it never presses while a finger holds the joystick
// or while something else lies over the base's centre (a menu, say), and it
// lets go when nothing leans any more.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputState.h"

namespace engine {
class Joystick;
class UiEventSystem;
}  // namespace engine

namespace app {

class KeyboardStick {
 public:
  static constexpr int kPointerId = 100;  // far above the fingers' small ids
  static constexpr float kStickDeadZone = 0.19f;

  explicit KeyboardStick(bool arrowKeysSteer = true) : m_arrowKeys(arrowKeysSteer) {}

  void Update(const engine::InputState& input, engine::UiEventSystem& ui);

  // The lean the keys and stick give now (x right, y up, length at most 1).
  engine::Vector2 Lean(const engine::InputState& input) const;
  bool touching() const { return m_touching; }

 private:
  void Let(engine::UiEventSystem& ui);

  bool m_arrowKeys;
  engine::Ref<engine::Joystick> m_joystick;
  bool m_touching = false;
  engine::Vector2 m_point{0.0f};
  bool m_warnedBlocked = false;
};

}  // namespace app
