#include "tools/bot/GoOnButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace bot {
namespace {

// The collect panel lies over the others, so it comes first.
constexpr const char* kGoOnNames[] = {"CollectButton", "PlayButton", "NextButton", "RetryButton"};

bool IsOrUnder(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) return true;
  }
  return false;
}

bool Pressable(const engine::Button& button) {
  if (!button.isActiveAndEnabled() || !button.interactable()) return false;
  const engine::RectTransform* rect = button.gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return false;
  const engine::Graphic* hit = engine::UiEventSystem::RaycastTopmost(rect->screenRect().center());
  return hit != nullptr && IsOrUnder(hit->gameObject(), button.gameObject());
}

}  // namespace

engine::Button* GoOnButton() {
  for (const char* name : kGoOnNames) {
    engine::GameObject* object = engine::Find(name);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (button && Pressable(*button)) return button;
  }
  return nullptr;
}

}  // namespace bot
