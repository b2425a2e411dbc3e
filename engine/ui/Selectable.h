#pragma once
// The shared part of buttons and sliders: whether the control takes input,
// whether a pointer holds it down, and the tint that shows both on its target
// graphic (normal, pressed while held, disabled when not interactable).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return m_interactable; }
  // A control made non-interactable while held is let go at once.
  void SetInteractable(bool value);
  // Held down by a pointer now.
  bool isPressed() const { return m_pressed; }

  // The graphic that shows the tint; unset, the first graphic on the same
  // object is taken when the control wakes.
  Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& colors() const { return m_colors; }
  void SetColors(const ColorBlock& colors);
  // The tint the target graphic should show now.
  Color CurrentTint() const;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void ApplyTint();

 private:
  Ref<Graphic> m_targetGraphic;
  ColorBlock m_colors;
  bool m_interactable = true;
  bool m_pressed = false;
};

}  // namespace engine
