#include "tools/bot/GoOnButton.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace bot {
namespace {

bool IsOrUnder(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) return true;
  }
  return false;
}

// The button a graphic draws: on its own object or the nearest one above it.
engine::Button* ButtonOf(engine::GameObject& object) {
  for (engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (engine::Button* button = t->gameObject().GetComponent<engine::Button>()) return button;
  }
  return nullptr;
}

bool Marked(const engine::Button& button) {
  const engine::MainButton* mark = button.gameObject().GetComponent<engine::MainButton>();
  return mark != nullptr && mark->enabled();
}

bool Pressable(const engine::Button& button) {
  if (!button.isActiveAndEnabled() || !button.interactable()) return false;
  const engine::RectTransform* rect = button.gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const engine::Graphic* hit = engine::UiEventSystem::RaycastTopmost(rect->screenRect().center());
  return hit != nullptr && IsOrUnder(hit->gameObject(), button.gameObject());
}

}  // namespace

// From the front of the drawing to its back, so a panel over a screen wins.
engine::Button* GoOnButton() {
  // Kept between calls: the bot asks every frame.
  static std::vector<engine::Graphic*> graphics;
  static std::vector<engine::Canvas*> canvases;
  engine::Canvas::GraphicsInDrawOrder(graphics, canvases);
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    engine::Button* button = ButtonOf((*it)->gameObject());
    if (button && Marked(*button) && Pressable(*button)) return button;
  }
  return nullptr;
}

}  // namespace bot
