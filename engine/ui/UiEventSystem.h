#pragma once
// The engine system behind the user interface's pointer events.
//
// The host (or a test) queues pointer downs, moves and ups by pointer id in
// screen pixels; at the start of the update phase (DispatchEvents) they are
// dispatched in the order they arrived, while the scene has an enabled
// EventSystem (otherwise they are dropped, with one log line).
//
// Hits: the topmost graphic under the pointer (Canvas::GraphicsInDrawOrder,
// searched from the top) that is a raycast target. Handlers are found from
// the hit object up through its parents (see PointerHandlers.h). Drags are
// sent for every move with a non-zero delta while the pointer is down; there
// is no drag threshold, so a joystick follows the finger at once. A down on a
// pointer that is already down first releases the earlier press.
//
// Events injected while dispatching wait for the next frame. One UiEventSystem
// runs at a time; it removes itself from the engine when destroyed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem;
class Canvas;
class Graphic;

class UiEventSystem : public EngineSystem {
 public:
  UiEventSystem();
  ~UiEventSystem() override;
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;

  static UiEventSystem* Current();

  void InjectPointerDown(int pointerId, const Vector2& screenPosition);
  void InjectPointerMove(int pointerId, const Vector2& screenPosition);
  void InjectPointerUp(int pointerId, const Vector2& screenPosition);
  std::size_t queuedEventCount() const { return m_queue.size(); }
  bool IsPointerDown(int pointerId) const;

  // The topmost raycast target under the screen point, or nullptr.
  static Graphic* RaycastTopmost(const Vector2& screenPoint);

  void DispatchEvents() override;
  // The scene's objects die: every press is forgotten (no up is sent).
  void SceneUnloading() override;

 private:
  enum class Kind { Down, Move, Up };
  struct QueuedEvent {
    Kind kind;
    int pointerId;
    Vector2 position;
  };
  struct PointerState {
    PointerEventData data;
    bool down = false;
  };

  void Queue(Kind kind, int pointerId, const Vector2& position);
  void Dispatch(const QueuedEvent& event, EventSystem& eventSystem);
  void Press(PointerState& pointer, const Vector2& position);
  void Move(PointerState& pointer, const Vector2& position);
  void Release(PointerState& pointer, const Vector2& position);
  static void MoveTo(PointerEventData& data, const Vector2& position);

  std::vector<QueuedEvent> m_queue;
  // Kept between frames so dispatching and hit-testing allocate nothing.
  std::vector<QueuedEvent> m_dispatching;
  // The graphics in draw order, kept while the hierarchy's structure stays
  // the same (a finger moves every frame; the interface rarely changes).
  std::vector<Graphic*> m_hitGraphics;
  std::vector<Canvas*> m_hitCanvases;
  std::uint64_t m_hitVersion = ~0ull;  // never a real version: the first hit collects
  std::map<int, PointerState> m_pointers;
  bool m_warnedNoEventSystem = false;
};

}  // namespace engine
