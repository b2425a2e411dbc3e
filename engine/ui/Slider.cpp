/*
 * Maps a pointer position to a value and the value to anchors on the fill and handle. Pointer
 * input and both public setters meet in Set, which clamps, skips unchanged values, updates the
 * visuals and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

bool Slider::Set(float value, bool notify) {
  if (!std::isfinite(value)) {
    Log("Slider: ignored a non-finite value on " + gameObject().name());
    return false;
  }
  value = std::clamp(value, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a full slider does nothing and calls no listener.
  if (value == m_value) return false;
  m_value = value;
  // Visuals come first, so a listener finds the fill and handle already at the new value.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(m_value);
  return true;
}

void Slider::SetFillRect(RectTransform* rect) {
  m_fillRect = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  m_handleRect = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (RectTransform* fill = m_fillRect.Get()) fill->SetAnchors({0.0f, 0.0f}, {m_value, 1.0f});
  if (RectTransform* handle = m_handleRect.Get()) handle->SetAnchors({m_value, 0.0f}, {m_value, 1.0f});
}

void Slider::SetFromPointer(const Vector2& screenPosition) {
  const RectTransform* rt = GetComponent<RectTransform>();
  Vector2 local;
  if (!rt || !rt->ScreenPointToLocalPoint(screenPosition, local)) return;
  const Rect r = rt->rect();
  if (!(r.width > 0.0f)) return;
  // With a width of 200 and a centred pivot, r.x is -100, so local x 50 gives 150 / 200 = 0.75.
  SetValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  // The base call records the press that OnDrag requires. If the slider is made non-interactable
  // while held, that press is lost and later drags are ignored until a new one.
  Selectable::OnPointerDown(eventData);
  if (interactable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (interactable() && isPressed()) SetFromPointer(eventData.position);
}

}  // namespace engine
