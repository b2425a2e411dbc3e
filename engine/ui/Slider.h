#pragma once
// A horizontal slider, left to right, with a value from 0 to 1.
//
// A press or drag of an interactable slider sets the value from the pointer's
// x over the slider's own rectangle (left edge 0, right edge 1, clamped). The
// optional fill rectangle is stretched from the left to the value (its anchors
// become (0, 0) .. (value, 1)) and the optional handle sits at the value (its
// anchors become (value, 0) .. (value, 1)); both keep their sizeDelta.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
 public:
  // Called with the new value whenever it changes (not by SetValueWithoutNotify).
  UiEvent<float> onValueChanged;

  float value() const { return m_value; }
  // Clamped to 0..1; a non-finite value logs one line and is ignored.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  RectTransform* fillRect() const { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

 private:
  bool Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const Vector2& screenPosition);

  float m_value = 0.0f;
  Ref<RectTransform> m_fillRect;
  Ref<RectTransform> m_handleRect;
};

}  // namespace engine
