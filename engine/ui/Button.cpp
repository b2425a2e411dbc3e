/*
 * Turns a pointer click into onClick calls, checking the button's state at click time.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable() && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace engine
