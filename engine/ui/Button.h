#pragma once
// A push button: a click (pointer down and up on it, see PointerHandlers.h)
// of an interactable, enabled button calls its onClick listeners in order.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
