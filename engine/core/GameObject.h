#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FastCast.h"

namespace engine {

class Transform;
class Scene;

// A named node of the scene: an active flag, a Transform and an ordered list
// of components. Created through GameObject::Create or a template, owned by the
// scene, destroyed through Destroy / DestroyImmediate.
class GameObject : public Object {
 public:
  // A new active object at the root of the current scene.
  static GameObject& Create(std::string name);
  ~GameObject() override;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool value);

  Transform& transform() const { return *m_transform; }
  bool isBeingDestroyed() const { return m_destroying; }

  // Adds a component. Inside a template build its Awake waits for the end of
  // the build; otherwise it runs at once when the object is active.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);

  // Lookups find disabled components too.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  std::size_t componentCount() const { return m_components.size(); }
  Component* GetComponentAt(std::size_t i) const {
    return i < m_components.size() ? m_components[i].get() : nullptr;
  }

  // Visits this object and its descendants depth first, each parent before
  // its children; with includeInactive false, inactive subtrees are skipped.
  // The callback returns false to stop the walk.
  template <typename F>
  void ForEachInHierarchy(bool includeInactive, F&& visit) const {
    VisitHierarchy(includeInactive, [](void* ctx, GameObject& go) { return (*static_cast<F*>(ctx))(go); },
                   &visit);
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject();
  Component& AttachComponent(std::unique_ptr<Component> component);
  void VisitHierarchy(bool includeInactive, bool (*visit)(void*, GameObject&), void* ctx) const;

  std::string m_name;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_destroying = false;
  Transform* m_transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
  std::size_t m_sceneIndex = 0;  // position in the scene's owner list
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AttachComponent(std::move(component));
  return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : m_components)
    if (auto* t = FastCast<T>(c.get())) return t;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInHierarchy(includeInactive, [&](GameObject& go) {
    found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInHierarchy(includeInactive, [&](GameObject& go) {
    for (const auto& c : go.m_components)
      if (auto* t = FastCast<T>(c.get())) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace engine

namespace engine {
template <typename T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
