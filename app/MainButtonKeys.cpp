/*
 * Lets Enter or Space click the main button through a virtual pointer. When one of the keys goes
 * down, Update asks FrontMost for the button, checks that a touch at its centre would reach it and
 * presses there; once both keys are up it lifts the pointer at the same point. m_pressing links
 * the two halves, so a second key during a press starts no second one.
 */
#include "app/MainButtonKeys.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace app {

using engine::KeyCode;

namespace {

// True for the target itself and for anything below it, so a label lying on the button does not
// count as blocking it.
bool IsOrUnder(const engine::GameObject& object, const engine::GameObject& target) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &target) return true;
  }
  return false;
}

bool MainKeyHeld(const engine::InputState& input) {
  return input.GetKey(KeyCode::Return) || input.GetKey(KeyCode::Space);
}

}  // namespace

engine::Button* MainButtonKeys::FrontMost() {
  // Read backwards below, because what is drawn last lies in front.
  const std::vector<engine::Graphic*> graphics = engine::Canvas::GraphicsInDrawOrder();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    // A button's face may be a child of the button's own object.
    engine::Button* button = nullptr;
    // Stops at the nearest Button above the graphic. If that one is unusable or unmarked the
    // graphic is skipped, and a Button further up is not tried for it.
    for (engine::Transform* t = &(*it)->gameObject().transform(); t != nullptr && !button; t = t->parent()) {
      button = t->gameObject().GetComponent<engine::Button>();
    }
    if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable()) continue;
    engine::MainButton* mark = button->gameObject().GetComponent<engine::MainButton>();
    // Says nothing about what covers the button's centre; Update tests that with a raycast.
    if (mark && mark->enabled()) return button;
  }
  return nullptr;
}

void MainButtonKeys::Update(const engine::InputState& input, engine::UiEventSystem& ui) {
  // Looks at the moment a key goes down, not at whether it is held. A key held since before the
  // button appeared presses nothing, and neither does a blocked press until the key goes down
  // again.
  const bool wentDown = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space);
  if (!m_pressing && wentDown) {
    engine::Button* button = FrontMost();
    const engine::RectTransform* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
      const engine::Vector2 centre = rect->screenRect().center();
      const engine::Graphic* hit = engine::UiEventSystem::RaycastTopmost(centre);
      if (hit != nullptr && IsOrUnder(hit->gameObject(), button->gameObject())) {
        ui.InjectPointerDown(kPointerId, centre);
        m_pressing = true;
        // Kept for the lift, so that it lands where the press did even if the button moves or goes
        // away in between.
        m_point = centre;
        m_warnedBlocked = false;
      } else if (!m_warnedBlocked) {
        m_warnedBlocked = true;
        engine::Log("MainButtonKeys: " + (hit ? "'" + hit->gameObject().name() + "'" : std::string("nothing")) +
                    " takes touches at the main button '" + button->gameObject().name() + "'; the key presses nothing");
      }
    }
  }
  // A separate test and not an else: a key that went down and up within one frame reports
  // GetKeyDown but is no longer held, so press and lift are both sent in this call.
  if (m_pressing && !MainKeyHeld(input)) {
    ui.InjectPointerUp(kPointerId, m_point);
    m_pressing = false;
  }
}

}  // namespace app
