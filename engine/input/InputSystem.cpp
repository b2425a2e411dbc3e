#include "engine/input/InputSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
InputSystem* g_instance = nullptr;
}  // namespace

InputSystem::InputSystem() {
  ENGINE_ASSERT(g_instance == nullptr, "only one InputSystem may run at a time");
  g_instance = this;
}

InputSystem::~InputSystem() {
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(*this);
  g_instance = nullptr;
}

InputSystem* InputSystem::Current() { return g_instance; }

// Real time, so smoothing goes on while the game is paused by timeScale 0.
void InputSystem::DispatchEvents() { m_state.BeginFrame(Time::unscaledDeltaTime()); }

}  // namespace engine
