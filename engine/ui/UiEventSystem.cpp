/*
 * Turns queued pointer events into calls on handler components. The Inject functions only append
 * to a queue; DispatchEvents later takes the whole queue and passes each event through Dispatch to
 * Press, Move or Release, which share one PointerState per pointer id. Each of these first
 * refreshes position, delta and hit object through MoveTo, then sends to handlers found by walking
 * up from an object. Press fixes the targets for the drags and the up that follow, so Release must
 * run before another press can start.
 */
#include "engine/ui/UiEventSystem.h"

#include <array>
#include <vector>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {

UiEventSystem* g_instance = nullptr;

// Handlers of one event on one object, kept by handle. An object has one or
// two, so they sit in place: a finger's move sends a drag every frame.
class HandlerList {
 public:
  // The first four handlers go into the array and later ones into the vector, so index 5 is read
  // from m_more[1].
  void Add(Component* c) {
    if (m_count < kInPlace)
      m_inPlace[m_count] = c;
    else
      m_more.emplace_back(c);
    ++m_count;
  }
  std::size_t size() const { return m_count; }
  const Ref<Component>& operator[](std::size_t i) const { return i < kInPlace ? m_inPlace[i] : m_more[i - kInPlace]; }

 private:
  static constexpr std::size_t kInPlace = 4;
  std::array<Ref<Component>, kInPlace> m_inPlace;
  std::vector<Ref<Component>> m_more;
  std::size_t m_count = 0;
};

template <typename Handler>
bool TakesNow(Component* c) {
  // The cast is null for a component that does not implement Handler, and a disabled or inactive
  // one is passed over as if it were absent.
  return FastCast<Handler>(c) && c->isActiveAndEnabled();
}

// The components of one object that take events of type Handler now.
template <typename Handler>
HandlerList HandlersOn(const GameObject& go) {
  HandlerList out;
  for (std::size_t i = 0; i < go.componentCount(); ++i)
    if (Component* c = go.GetComponentAt(i); TakesNow<Handler>(c)) out.Add(c);
  return out;
}

template <typename Handler>
bool HasHandler(const GameObject& go) {
  for (std::size_t i = 0; i < go.componentCount(); ++i)
    if (TakesNow<Handler>(go.GetComponentAt(i))) return true;
  return false;
}

template <typename Handler>
GameObject* FindHandlerObject(GameObject* start) {
  // The walk starts at the object itself, so the nearest taker wins. An object whose only handlers
  // are disabled is skipped and its parent gets a chance.
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
    if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Every handler is checked again just before its call: an earlier one may
// have disabled or destroyed it.
// `callback` names the handler's method for the line of a stale reach.
template <typename Handler, typename Call>
void Send(GameObject* target, const char* callback, const Call& call) {
  if (!target) return;
  // The list is complete before the first call, so a handler component added by one of these calls
  // does not receive this event.
  const HandlerList handlers = HandlersOn<Handler>(*target);
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    Component* c = handlers[i].Get();
    if (c && c->isActiveAndEnabled()) CallGuarded(c, callback, [&] { call(*FastCast<Handler>(c)); });
  }
}

GameObject* HitObject(const Vector2& position) {
  Graphic* hit = UiEventSystem::RaycastTopmost(position);
  return hit ? &hit->gameObject() : nullptr;
}

}  // namespace

UiEventSystem::UiEventSystem() {
  ENGINE_ASSERT(g_instance == nullptr, "only one UiEventSystem may run at a time");
  g_instance = this;
}

UiEventSystem::~UiEventSystem() {
  // The engine may already be gone when this runs, so it is asked for only if there is a current
  // one.
  if (Engine::HasCurrent()) Engine::Current().RemoveSystem(*this);
  g_instance = nullptr;
}

UiEventSystem* UiEventSystem::Current() { return g_instance; }

void UiEventSystem::Queue(Kind kind, int pointerId, const Vector2& position) {
  m_queue.push_back({kind, pointerId, position});
}

void UiEventSystem::InjectPointerDown(int pointerId, const Vector2& screenPosition) {
  Queue(Kind::Down, pointerId, screenPosition);
}
void UiEventSystem::InjectPointerMove(int pointerId, const Vector2& screenPosition) {
  Queue(Kind::Move, pointerId, screenPosition);
}
void UiEventSystem::InjectPointerUp(int pointerId, const Vector2& screenPosition) {
  Queue(Kind::Up, pointerId, screenPosition);
}

bool UiEventSystem::IsPointerDown(int pointerId) const {
  // Uses find, so asking about an unknown id creates no entry. The answer reflects dispatched
  // events; a down still in the queue does not count yet.
  const auto it = m_pointers.find(pointerId);
  return it != m_pointers.end() && it->second.down;
}

Graphic* UiEventSystem::RaycastTopmost(const Vector2& screenPoint) {
  // The running system's lists are reused; without one, local lists do.
  std::vector<Graphic*> localGraphics;
  std::vector<Canvas*> localCanvases;
  UiEventSystem* self = Current();
  std::vector<Graphic*>& graphics = self ? self->m_hitGraphics : localGraphics;
  const std::uint64_t version = Scene::structureVersion();
  // The list is collected again only when the structure version has moved on. Whether a graphic is
  // a raycast target, and whether it contains the point, is asked on every call.
  if (!self || self->m_hitVersion != version) {
    Canvas::GraphicsInDrawOrder(graphics, self ? self->m_hitCanvases : localCanvases);
    if (self) self->m_hitVersion = version;
  }
  // The list is in draw order, so what is drawn last lies on top and is tried first.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
    if ((*it)->raycastTarget() && (*it)->Raycast(screenPoint)) return *it;
  return nullptr;
}

void UiEventSystem::DispatchEvents() {
  // Events injected while dispatching wait for the next frame. Swapping the
  // two lists keeps both buffers' capacity.
  m_dispatching.clear();
  m_dispatching.swap(m_queue);
  for (const QueuedEvent& event : m_dispatching) {
    // Looked up again for each event, because a handler may have disabled the EventSystem. The
    // rest of this batch is then dropped, not kept for the next frame.
    EventSystem* eventSystem = EventSystem::CurrentOrNull();
    if (!eventSystem) {
      if (!m_warnedNoEventSystem)
        Log("UiEventSystem: the scene has no enabled EventSystem; pointer events are dropped");
      m_warnedNoEventSystem = true;
      return;
    }
    Dispatch(event, *eventSystem);
  }
}

// An up that arrives later for a forgotten press finds a new state with down false and sends
// nothing.
void UiEventSystem::SceneUnloading() { m_pointers.clear(); }

void UiEventSystem::Dispatch(const QueuedEvent& event, EventSystem& eventSystem) {
  auto [it, fresh] = m_pointers.try_emplace(event.pointerId);
  PointerState& pointer = it->second;
  // A new pointer starts at the event's own position. Without this, a first move to (100, 50)
  // would report a jump from the default position as its delta.
  if (fresh) {
    pointer.data.pointerId = event.pointerId;
    pointer.data.position = event.position;
  }
  pointer.data.eventSystem = &eventSystem;
  switch (event.kind) {
    case Kind::Down:
      Press(pointer, event.position);
      break;
    case Kind::Move:
      Move(pointer, event.position);
      break;
    case Kind::Up:
      Release(pointer, event.position);
      break;
  }
}

void UiEventSystem::MoveTo(PointerEventData& data, const Vector2& position) {
  // The delta must be taken before the position is overwritten: from (10, 10) to (13, 10) it is
  // (3, 0).
  data.delta = position - data.position;
  data.position = position;
  data.hitObject = HitObject(position);
}

void UiEventSystem::Press(PointerState& pointer, const Vector2& position) {
  // Handlers of the earlier press get their up, and possibly a click, at the new position before
  // the targets are replaced.
  if (pointer.down) Release(pointer, position);
  PointerEventData& data = pointer.data;
  MoveTo(data, position);
  data.delta = Vector2(0.0f);
  data.pressPosition = position;
  GameObject* hit = data.hitObject.Get();
  GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
  // With no down handler above the hit, the nearest click handler becomes the pressed object, so a
  // click-only object can still be clicked.
  if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
  data.pointerPress = press;
  data.pointerDrag = FindHandlerObject<IDragHandler>(hit);
  pointer.down = true;
  // Handlers read a copy, so changes they cause to the pointer's state do not alter the event
  // midway.
  const PointerEventData sent = data;
  Send<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(sent); });
}

void UiEventSystem::Move(PointerState& pointer, const Vector2& position) {
  MoveTo(pointer.data, position);
  // A move without a press still updates position and hit object. Drags go to the object chosen at
  // the press, even after the pointer has left it.
  if (!pointer.down || pointer.data.delta == Vector2(0.0f)) return;
  const PointerEventData sent = pointer.data;
  Send<IDragHandler>(sent.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(sent); });
}

void UiEventSystem::Release(PointerState& pointer, const Vector2& position) {
  MoveTo(pointer.data, position);
  if (!pointer.down) return;
  // The state is cleared before any handler runs, so IsPointerDown is already false inside
  // OnPointerUp. The copy keeps the old targets for the sends below.
  pointer.down = false;
  const PointerEventData sent = pointer.data;
  pointer.data.pointerPress = nullptr;
  pointer.data.pointerDrag = nullptr;
  GameObject* press = sent.pointerPress.Get();
  Send<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(sent); });
  // The up may have changed the scene; the click needs the hit of now.
  GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(HitObject(position));
  // The handle is read again because the up may have destroyed the pressed object. Releasing over
  // a different click handler gives no click.
  if (sent.pointerPress.Get() == press && press && clickTarget == press)
    Send<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(sent); });
}

}  // namespace engine
