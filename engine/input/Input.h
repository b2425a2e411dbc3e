#pragma once
// The game's view of input: static reads of the running InputSystem's state.
// Without one, everything reads as at rest (axes 0, no keys, no fingers).
#include <string_view>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/FingerTracker.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputState;
class Object;

class Input {
 public:
  // Smoothed, -1..1; an unknown name logs once and reads 0.
  static float GetAxis(std::string_view name);
  // The axis target, without smoothing.
  static float GetAxisRaw(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Escape or the phone's back button went down this frame.
  static bool BackPressed();

  static const std::vector<Finger>& fingers();
  // With an owner, the listener goes away by itself once the owner is destroyed.
  static FingerTracker::ListenerId AddFingerListener(FingerListener listener, Object* owner = nullptr);
  static void RemoveFingerListener(FingerTracker::ListenerId id);

  // The running system's state, or an idle one nobody feeds.
  static InputState& state();
};

}  // namespace engine
