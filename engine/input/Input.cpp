/*
 * Forwards each static call to the state of the current InputSystem, looked up anew every time, so
 * callers need not know whether a system is running.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputState& Input::state() {
  if (InputSystem* system = InputSystem::Current()) return system->state();
  // Created on the first call made without a system and then kept; a listener added meanwhile is
  // registered here, not with a system that starts later.
  static InputState idle;
  return idle;
}

float Input::GetAxis(std::string_view name) { return state().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return state().GetAxisRaw(name); }
bool Input::GetKey(KeyCode key) { return state().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
bool Input::BackPressed() { return state().BackPressed(); }
const std::vector<Finger>& Input::fingers() { return state().fingers(); }

FingerTracker::ListenerId Input::AddFingerListener(FingerListener listener, Object* owner) {
  return state().AddFingerListener(std::move(listener), owner);
}

void Input::RemoveFingerListener(FingerTracker::ListenerId id) { state().RemoveFingerListener(id); }

}  // namespace engine
