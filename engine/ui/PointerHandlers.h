#pragma once
// Interfaces a component implements to receive pointer events. The event
// system looks for a handler from the object that was hit up through its
// parents and sends the event to every enabled component of the first object
// that has one. Components that are disabled or on inactive objects receive
// nothing.
//
// One press: down goes to the handler found from the hit; each later drag
// goes to the drag handler found from that same hit, up goes to the object
// that got the down, and a click follows the up when the pointer is released
// over the object that got the down.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
