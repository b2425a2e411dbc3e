#pragma once
// The engine system that owns the input state: the host feeds state(), and at
// the start of each frame's update phase (DispatchEvents) the system applies
// what was fed, advances the axes by the real frame time and delivers finger
// events. Add it to the engine before the UiEventSystem, so a frame's finger
// events come before its pointer events. One runs at a time; the Input facade
// reads it, and it removes itself from the engine when destroyed.
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {

class InputSystem : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem* Current();
  InputState& state() { return m_state; }

  void DispatchEvents() override;

 private:
  InputState m_state;
};

}  // namespace engine
