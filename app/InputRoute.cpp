/*
 * Passes touches to the user interface and records touches, keys and sticks by frame, whether they
 * come from the window or from a script. BeforeFrame plays the script events that are due and then
 * notes stick changes; AfterFrame works out key events from what the frame could read. The two
 * must therefore enclose each frame, with the same number. Touches are stored in reference units,
 * so a recording does not depend on the screen's size in pixels.
 */
#include "app/InputRoute.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace app {

using engine::KeyCode;
using engine::Vector2;

namespace {

Vector2 ScreenPerReference() {
  return {static_cast<float>(engine::Screen::width()) / kReferenceWidth,
          static_cast<float>(engine::Screen::height()) / kReferenceHeight};
}

}  // namespace

void InputRoute::Replay(InputScript script) {
  m_script = std::move(script);
  m_next = 0;
}

void InputRoute::BeforeFrame(std::int64_t frame) {
  // Events must be sorted by frame, as the first later one ends the loop; one whose frame has
  // already passed is played now, not dropped.
  for (; m_next < m_script.events.size() && m_script.events[m_next].frame <= frame; ++m_next) {
    const InputEvent& e = m_script.events[m_next];
    switch (e.action) {
      case InputAction::Press:
      case InputAction::Move:
      case InputAction::Release: {
        const Vector2 point = Vector2(e.x, e.y) * ScreenPerReference();
        if (e.action == InputAction::Press) m_state.FingerDown(e.finger, point);
        if (e.action == InputAction::Move) m_state.FingerMove(e.finger, point);
        if (e.action == InputAction::Release) m_state.FingerUp(e.finger, point);
        Touch(e.action, e.finger, point, frame);
        break;
      }
      case InputAction::KeyDown:
      case InputAction::KeyUp:
        m_state.SetKey(e.key, e.action == InputAction::KeyDown);
        break;
      case InputAction::Pad:
        m_state.SetGamepadStick(e.finger, {e.x, e.y});
        break;
    }
  }
  // Comes after the script's events, so that replayed stick positions are recorded too, and only
  // when they change.
  for (int pad = 0; pad < engine::InputState::kGamepadCount; ++pad) {
    const Vector2 stick = m_state.gamepadStick(pad);
    Vector2& last = m_pads[static_cast<std::size_t>(pad)];
    if (stick == last) continue;
    last = stick;
    InputEvent e;
    e.frame = frame;
    e.action = InputAction::Pad;
    e.finger = pad;
    e.x = stick.x;
    e.y = stick.y;
    Record(e);
  }
}

// The presses and releases that give this frame's reads of each key: held
// before and after, and whether it went down and up in the frame.
void InputRoute::AfterFrame(std::int64_t frame) {
  auto record = [&](KeyCode key, bool down) {
    InputEvent e;
    e.frame = frame;
    e.action = down ? InputAction::KeyDown : InputAction::KeyUp;
    e.key = key;
    Record(e);
  };
  for (std::size_t k = 1; k < engine::kKeyCodeCount; ++k) {
    const auto key = static_cast<KeyCode>(k);
    const bool before = m_keys[k], after = m_state.GetKey(key);
    const bool wentDown = m_state.GetKeyDown(key), wentUp = m_state.GetKeyUp(key);
    if (before == after && !wentDown && !wentUp) continue;
    bool held = before;
    // Toggle until the reads match: at most three steps (up, down, up).
    const bool needDown = wentDown || (!before && after);
    const bool needUp = wentUp || (before && !after);
    bool sawDown = false, sawUp = false;
    // A key tapped within the frame, up before and after it, gives down, up; one held at both ends
    // but let go between gives up, down.
    while (held != after || (needDown && !sawDown) || (needUp && !sawUp)) {
      held = !held;
      (held ? sawDown : sawUp) = true;
      record(key, held);
    }
    m_keys[k] = after;
  }
}

void InputRoute::WindowTouch(InputAction action, int finger, const Vector2& screenPoint) {
  // The touch belongs to the frame about to run: at a frameCount of 41 it is stamped 42.
  const std::int64_t frame = static_cast<std::int64_t>(engine::Engine::Current().time().frameCount) + 1;
  Touch(action, finger, screenPoint, frame);
}

void InputRoute::Touch(InputAction action, int finger, const Vector2& screenPoint, std::int64_t frame) {
  if (action == InputAction::Press) m_ui.InjectPointerDown(finger, screenPoint);
  if (action == InputAction::Move) m_ui.InjectPointerMove(finger, screenPoint);
  if (action == InputAction::Release) m_ui.InjectPointerUp(finger, screenPoint);
  // The user interface has already had this touch; a finger out of range is only left out of the
  // recording, and logged once.
  if (finger < 0 || finger >= kScriptFingers) {
    if (!m_warnedFinger) engine::Log("Host: finger " + std::to_string(finger) + " is not recorded (fingers 0 to 9 are)");
    m_warnedFinger = true;
    return;
  }
  const Vector2 reference = screenPoint / ScreenPerReference();
  InputEvent e;
  e.frame = frame;
  e.action = action;
  e.finger = finger;
  // A drag past the left edge is recorded at x 0, though the user interface was given the
  // unclamped point.
  e.x = std::clamp(reference.x, 0.0f, kReferenceWidth);
  e.y = std::clamp(reference.y, 0.0f, kReferenceHeight);
  Record(e);
}

}  // namespace app
