#pragma once
// Enter and Space press the screen's main button, so a desktop player (and
// a test driving a touch-only run) can go through the menus without the
// mouse. The main button is the front-most (drawn last) active, interactable
// Button whose object carries an engine::MainButton.
//
// The press is a pointer of its own at the button's centre, through the
// user interface's pointer events, exactly as a mouse click goes: down when
// Enter or Space goes down (the button shows its pressed tint while the key
// is held), up when both are up again, which clicks it (its click sounds and
// handlers run). A key pressed and released between two frames gives both
// in one frame. Nothing is pressed when no main button is showing, or when
// something else takes touches at its centre (said once in the log).
//
// The host calls Update between frames, like the KeyboardStick; keys are
// read as the last frame dispatched them, so the press follows the key by
// one frame. The pointer is not recorded: the keys are, and a replay
// presses again from them.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class InputState;
class UiEventSystem;
}  // namespace engine

namespace app {

class MainButtonKeys {
 public:
  static constexpr int kPointerId = 101;  // beside the KeyboardStick's, far above the fingers'

  void Update(const engine::InputState& input, engine::UiEventSystem& ui);

  // The main button a press would go to now, or nullptr.
  static engine::Button* FrontMost();
  bool pressing() const { return m_pressing; }

 private:
  bool m_pressing = false;
  engine::Vector2 m_point{0.0f};
  bool m_warnedBlocked = false;
};

}  // namespace app
