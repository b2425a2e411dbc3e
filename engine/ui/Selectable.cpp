/*
 * Turns interactable and pressed state into a tint on the target graphic. Changes to the state,
 * colours or target pass through ApplyTint, which does nothing while there is no target.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
  m_interactable = value;
  // Cleared before the tint is applied, and so the control doesn't come back pressed when made
  // interactable again.
  if (!value) m_pressed = false;
  ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic would otherwise keep its last tint, since nothing here updates it any more.
  if (Graphic* old = m_targetGraphic.Get(); old && old != graphic) old->SetTint(Color::White());
  m_targetGraphic = graphic;
  ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
  m_colors = colors;
  ApplyTint();
}

Color Selectable::CurrentTint() const {
  if (!m_interactable) return m_colors.disabledColor;
  return m_pressed ? m_colors.pressedColor : m_colors.normalColor;
}

void Selectable::ApplyTint() {
  if (Graphic* g = m_targetGraphic.Get()) g->SetTint(CurrentTint());
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!m_interactable) return;
  m_pressed = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  m_pressed = false;
  ApplyTint();
}

void Selectable::Awake() {
  // A graphic set before waking is kept. The tint follows in OnEnable.
  if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

// A disabled control forgets its press, and its graphic shows the normal tint.
void Selectable::OnDisable() {
  m_pressed = false;
  if (Graphic* g = m_targetGraphic.Get()) g->SetTint(m_colors.normalColor);
}

}  // namespace engine
