/*
 * Creation, activation and attachment change state here and then hand over to the current Scene,
 * while the hierarchy walk runs over Transform children directly.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return Scene::Current().CreateObject(std::move(name)); }

void GameObject::SetActive(bool value) {
  // An object being destroyed still records the flag, but the scene isn't told.
  if (m_activeSelf == value || m_destroying) {
    m_activeSelf = value;
    return;
  }
  m_activeSelf = value;
  Scene::Current().OnActiveChanged(*this);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Owner and list entry are set before the scene hears of the component, so code it runs can
  // already look the component up.
  c.m_gameObject = this;
  m_components.push_back(std::move(component));
  Scene::Current().OnComponentAttached(c);
  return c;
}

void GameObject::VisitHierarchy(bool includeInactive, bool (*visit)(void*, GameObject&), void* ctx) const {
  // Explicit stack instead of recursion: deep chains stay cheap.
  GameObject* start = const_cast<GameObject*>(this);
  if (!includeInactive && !start->m_activeInHierarchy) return;
  std::vector<GameObject*> stack{start};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!visit(ctx, *go)) return;
    const auto& children = go->m_transform->children();
    // Pushed in reverse so the first child pops next: with children A, B, all of A's subtree comes
    // before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      GameObject* child = (*it)->m_gameObject;
      if (includeInactive || child->m_activeInHierarchy) stack.push_back(child);
    }
  }
}

}  // namespace engine
