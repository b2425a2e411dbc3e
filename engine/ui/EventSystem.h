#pragma once
// The scene's event system: the object the game refers to for pointer data.
// The UiEventSystem (an engine system) does the dispatching, and only while
// an EventSystem is enabled and active in the scene, so switching this
// component off stops all user-interface input. With several, the one enabled
// last is current.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Component {
 public:
  // The current event system; having none is a set-up fault and asserts.
  static EventSystem& Current();
  static EventSystem* CurrentOrNull();

  // Pointer data for a press that has no real pointer: no pointer id
  // (PointerEventData::kNoPointer), position (0, 0), nothing pressed.
  PointerEventData BuildPointerData();

  // Queue synthetic pointer events (tests, the host's mouse and touches);
  // they are dispatched at the start of the next frame's update phase.
  void InjectPointerDown(int pointerId, const Vector2& screenPosition);
  void InjectPointerMove(int pointerId, const Vector2& screenPosition);
  void InjectPointerUp(int pointerId, const Vector2& screenPosition);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool HasDispatcher();
  void Unregister();
  bool m_warnedNoDispatcher = false;
};

}  // namespace engine
