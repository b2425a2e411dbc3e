/*
 * Keeps a static list of enabled event systems and forwards injected pointer events to the
 * UiEventSystem. OnEnable appends and OnDisable removes, so CurrentOrNull, searching from the
 * back, finds the one enabled last. The Inject calls ask HasDispatcher first and drop the event
 * when no UiEventSystem is running.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {
namespace {
// Enabled event systems, oldest first.
std::vector<Ref<EventSystem>>& Enabled() {
  static std::vector<Ref<EventSystem>> list;
  return list;
}
}  // namespace

EventSystem* EventSystem::CurrentOrNull() {
  auto& list = Enabled();
  // Null refs go first, since the loop below dereferences each entry it visits.
  std::erase_if(list, [](const Ref<EventSystem>& r) { return r == nullptr; });
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return it->Get();
  return nullptr;
}

EventSystem& EventSystem::Current() {
  EventSystem* current = CurrentOrNull();
  ENGINE_ASSERT(current != nullptr, "the scene has no enabled EventSystem");
  return *current;
}

void EventSystem::Unregister() {
  std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return r.Get() == this || r == nullptr; });
}

void EventSystem::OnEnable() {
  // Removing first keeps one entry per system and puts a re-enabled one at the back, which makes
  // it current.
  Unregister();
  Enabled().push_back(this);
}

void EventSystem::OnDisable() { Unregister(); }

PointerEventData EventSystem::BuildPointerData() {
  PointerEventData data;
  data.eventSystem = this;
  return data;
}

bool EventSystem::HasDispatcher() {
  if (UiEventSystem::Current()) return true;
  // Logged once per EventSystem: the flag is not reset, so later drops are silent.
  if (!m_warnedNoDispatcher) Log("EventSystem: no UiEventSystem is running; pointer events are dropped");
  m_warnedNoDispatcher = true;
  return false;
}

void EventSystem::InjectPointerDown(int pointerId, const Vector2& screenPosition) {
  if (HasDispatcher()) UiEventSystem::Current()->InjectPointerDown(pointerId, screenPosition);
}

void EventSystem::InjectPointerMove(int pointerId, const Vector2& screenPosition) {
  if (HasDispatcher()) UiEventSystem::Current()->InjectPointerMove(pointerId, screenPosition);
}

void EventSystem::InjectPointerUp(int pointerId, const Vector2& screenPosition) {
  if (HasDispatcher()) UiEventSystem::Current()->InjectPointerUp(pointerId, screenPosition);
}

}  // namespace engine
