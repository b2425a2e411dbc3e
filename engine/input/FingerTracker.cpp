/*
 * Queues touch reports as they arrive and turns them into finger state and listener calls once per
 * Deliver. Each report is applied in arrival order, so down and up callbacks fire while the batch
 * is being worked through. Fingers still touching afterwards get one update call each, and then
 * their age advances and their delta is cleared. A finger that goes down and up within one batch
 * therefore gets no update.
 */
#include "engine/input/FingerTracker.h"

#include <algorithm>

namespace engine {

void FingerTracker::Down(int id, const Vector2& position) { m_reports.push_back({Kind::Down, id, position}); }
void FingerTracker::Move(int id, const Vector2& position) { m_reports.push_back({Kind::Move, id, position}); }
void FingerTracker::Up(int id, const Vector2& position) { m_reports.push_back({Kind::Up, id, position}); }

FingerTracker::ListenerId FingerTracker::AddListener(FingerListener listener, Object* owner) {
  const ListenerId id = ++m_lastId;
  m_listeners.push_back({id, std::move(listener), Ref<Object>(owner), owner != nullptr});
  return id;
}

void FingerTracker::RemoveListener(ListenerId id) {
  std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

Finger* FingerTracker::FindMutable(int id) {
  auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [id](const Finger& f) { return f.id == id; });
  return it == m_fingers.end() ? nullptr : &*it;
}

const Finger* FingerTracker::Find(int id) const { return const_cast<FingerTracker*>(this)->FindMutable(id); }

// A listener removed or whose owner died during the delivery is not called
// again; one added during it hears from the next event on.
void FingerTracker::Notify(Callback which, const Finger& finger) {
  // The owned flag separates a listener whose owner has died from one added without an owner, as
  // both have a null owner.
  std::erase_if(m_listeners, [](const Listener& l) { return l.owned && l.owner == nullptr; });
  // Callbacks may add or remove listeners, so the loop runs over a copy, which also keeps the
  // running function alive.
  const std::vector<Listener> snapshot = m_listeners;
  const Finger copy = finger;  // a listener may report touches; the list may move
  for (const Listener& l : snapshot) {
    const bool present =
        std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Listener& x) { return x.id == l.id; });
    if (!present || (l.owned && l.owner == nullptr)) continue;
    if (const auto& callback = l.callbacks.*which) callback(copy);
  }
}

void FingerTracker::Apply(const Report& report) {
  Finger* finger = FindMutable(report.id);
  switch (report.kind) {
    case Kind::Down: {
      // A second down without an up: the old touch ended unseen.
      if (finger) Apply({Kind::Up, report.id, finger->screenPosition});
      Finger fresh;
      fresh.id = report.id;
      fresh.screenPosition = fresh.startScreenPosition = report.position;
      m_fingers.push_back(fresh);
      Notify(&FingerListener::onFingerDown, fresh);
      break;
    }
    case Kind::Move:
      if (!finger) break;
      // Several moves in one frame add up: from x = 10 to 15 and then 12 gives 5 - 3 = 2.
      finger->delta += report.position - finger->screenPosition;
      finger->screenPosition = report.position;
      break;
    case Kind::Up: {
      if (!finger) break;
      finger->delta += report.position - finger->screenPosition;
      finger->screenPosition = report.position;
      const Finger gone = *finger;
      // Erased before the callback, so a listener that looks up the finger during onFingerUp no
      // longer finds it.
      std::erase_if(m_fingers, [&](const Finger& f) { return f.id == gone.id; });
      Notify(&FingerListener::onFingerUp, gone);
      break;
    }
  }
}

void FingerTracker::Deliver(float deltaTime) {
  // Clearing before the swap hands m_reports an empty buffer that keeps its capacity.
  m_delivering.clear();
  m_delivering.swap(m_reports);  // touches reported by listeners wait for the next frame
  for (const Report& r : m_delivering) Apply(r);
  m_touching.clear();
  for (const Finger& f : m_fingers) m_touching.push_back(f.id);
  for (int id : m_touching) {
    if (Finger* f = FindMutable(id)) Notify(&FingerListener::onFingerUpdate, *f);
  }
  // Runs after the callbacks, so they see the whole frame's delta, and a finger's first update
  // reports age 0.
  for (Finger& f : m_fingers) {
    f.age += deltaTime;
    f.delta = Vector2(0.0f);
  }
}

}  // namespace engine
