/*
 * Installs its manager as current and registers with the engine, then undoes both on destruction.
 */
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenSystem::TweenSystem() {
  TweenManager::SetCurrent(&m_manager);
  Engine::Current().AddSystem(*this);
}

TweenSystem::~TweenSystem() {
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(*this);
  // Leaves a manager installed since then in place.
  if (TweenManager::Current() == &m_manager) TweenManager::SetCurrent(nullptr);
}

}  // namespace engine
