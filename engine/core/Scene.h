#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {

// Owns every GameObject and keeps the hierarchy order, the lifecycle
// bookkeeping (pending Awakes inside a build, pending Starts, the per-phase
// call lists) and the deferred destruction queue.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene of the running engine.
  static Scene& Current();

  // Grows whenever what a walk of the hierarchy would meet changes: an object
  // made, parented, reordered, activated, deactivated or destroyed, a
  // component added, enabled, disabled or destroyed, a scene made or ended.
  // One count for every scene, so a cache of such a walk (the interface's
  // hit list) is still good while it reads the same.
  static std::uint64_t structureVersion();
  // For what the count cannot see from here (a canvas's sort order).
  static void NoteStructureChange();

  GameObject& CreateObject(std::string name);
  const std::vector<Transform*>& roots() const { return m_roots; }
  std::size_t objectCount() const { return m_objects.size(); }

  // First active object with this exact name, in hierarchy order.
  GameObject* Find(std::string_view name) const;
  template <typename T>
  T* FindObjectOfType() const;

  // Builds a template. Awake/OnEnable of everything built run after the whole
  // hierarchy exists, in hierarchy order. Nested builds join the outer one.
  GameObject& Build(const std::function<GameObject&()>& build, Transform* parent);
  void BeginBuild() { ++m_buildDepth; }
  void EndBuild();
  bool isBuilding() const { return m_buildDepth > 0; }

  // Destruction at the end of the frame (after `delay` seconds of game time,
  // at a frame's end), or at once.
  void Destroy(Object* object, float delaySeconds);
  void DestroyImmediate(Object* object);
  // Destroys every object (the old scene of a reload).
  void DestroyAll();

  // --- used by the frame loop ---
  // Runs pending Starts of components that are enabled and active.
  void FlushStarts();
  void RunPhase(Component::Phase phase);
  // Applies deferred destructions whose time has come.
  void FlushDestroyQueue(double now);
  // Drops dead entries from the call lists (order of the rest is kept).
  void Compact();
  // Frees the memory of objects destroyed earlier (between frames only).
  void FreeDestroyed();

  // --- used by GameObject / Component ---
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnParentChanged(Transform& transform, Transform* oldParent);
  void RemoveRoot(Transform& transform);
  void AddRoot(Transform& transform);

 private:
  struct Entry {
    ObjectId id;
    Component* component;
  };
  struct PendingDestroy {
    ObjectId id;
    double dueTime;
  };

  void AwakePending();
  void ActivateComponent(Component& c);
  void RefreshEnableState(Component& c);
  void DeactivateTree(GameObject& object);
  void ActivateTree(GameObject& object);
  void DestroyGameObject(GameObject& object);
  void DestroyComponent(Component& component);
  void RegisterCalls(Component& c);
  void ReleaseObject(GameObject& object);
  static void CollectSubtree(GameObject& object, bool onlyActive, std::vector<ObjectId>& out);
  template <typename F>
  void ForEachComponent(const std::vector<ObjectId>& ids, F&& visit);
  void QueueStart(Component& c);

  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<Transform*> m_roots;
  int m_buildDepth = 0;
  std::vector<Entry> m_pendingAwake;
  std::vector<Entry> m_pendingStart;
  std::vector<Entry> m_calls[3];  // fixed, update, late
  bool m_callsDirty = false;      // some entry may be dead or never needed again
  std::vector<PendingDestroy> m_destroyQueue;
  std::vector<Entry> m_scratch;  // reused by FlushStarts so it allocates nothing per frame
  // Destroyed objects wait here until the frame ends, so a callback that
  // destroys its own object immediately never returns into freed memory.
  std::vector<std::unique_ptr<GameObject>> m_graveyard;
  std::vector<std::unique_ptr<Component>> m_componentGraveyard;
};

template <typename T>
T* Scene::FindObjectOfType() const {
  for (Transform* root : m_roots) {
    T* found = root->gameObject().GetComponentInChildren<T>(false);
    if (found) return found;
  }
  return nullptr;
}

// --- the usual free functions, on the current scene ---
inline GameObject* Find(std::string_view name) { return Scene::Current().Find(name); }
template <typename T>
T* FindObjectOfType() {
  return Scene::Current().FindObjectOfType<T>();
}
void Destroy(Object* object, float delaySeconds = 0.0f);
inline void Destroy(Object& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object) { DestroyImmediate(&object); }

// Builds a fresh instance of a template. With a parent, the template's root
// keeps its own local pose under that parent. Returns the root's component of
// the template's type (or the root object for an untyped template).
template <typename T>
T* Instantiate(const Template<T>& tpl, Transform* parent = nullptr) {
  if (!tpl) return nullptr;
  GameObject& root = Scene::Current().Build(tpl.build, parent);
  if constexpr (std::is_same_v<T, GameObject>) {
    return &root;
  } else {
    return root.GetComponent<T>();
  }
}

}  // namespace engine
