#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr double kDueTolerance = 1e-9;
std::uint64_t g_structureVersion = 0;

bool Alive(ObjectId id) { return ResolveObject(id) != nullptr; }

const char* PhaseName(Component::Phase phase) {
  return phase == Component::kFixedUpdate ? "FixedUpdate" : phase == Component::kUpdate ? "Update" : "LateUpdate";
}
}  // namespace

Scene::Scene() { NoteStructureChange(); }

Scene::~Scene() {
  DestroyAll();
  FreeDestroyed();
  NoteStructureChange();
}

std::uint64_t Scene::structureVersion() { return g_structureVersion; }
void Scene::NoteStructureChange() { ++g_structureVersion; }

Scene& Scene::Current() { return Engine::Current().scene(); }

// --- creation ---

GameObject& Scene::CreateObject(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject());
  GameObject& go = *object;
  go.m_name = std::move(name);
  auto transform = std::make_unique<Transform>();
  transform->m_gameObject = &go;
  transform->m_awoken = true;  // a transform has no lifecycle of its own
  transform->m_notOverridden = Component::kFixedUpdate | Component::kUpdate | Component::kLateUpdate;
  go.m_transform = transform.get();
  go.m_components.push_back(std::move(transform));
  go.m_sceneIndex = m_objects.size();
  m_objects.push_back(std::move(object));
  AddRoot(*go.m_transform);
  return go;
}

GameObject& Scene::Build(const std::function<GameObject&()>& build, Transform* parent) {
  BeginBuild();
  GameObject& root = build();
  if (parent) root.transform().SetParent(parent, false);
  EndBuild();
  return root;
}

void Scene::EndBuild() {
  ENGINE_ASSERT(m_buildDepth > 0, "EndBuild without BeginBuild");
  if (--m_buildDepth == 0) AwakePending();
}

void Scene::OnComponentAttached(Component& c) {
  NoteStructureChange();
  if (m_buildDepth > 0) {
    c.m_awakePending = true;
    m_pendingAwake.push_back({c.id(), &c});
    return;
  }
  ActivateComponent(c);
}

void Scene::CollectSubtree(GameObject& object, bool onlyActive, std::vector<ObjectId>& out) {
  object.ForEachInHierarchy(!onlyActive, [&](GameObject& go) {
    out.push_back(go.id());
    return true;
  });
}

// Walks the components of a snapshot of objects. Callbacks may destroy
// objects or add components, so each object is resolved again and its list
// read by index; `visit` returns false to move on to the next object.
template <typename F>
void Scene::ForEachComponent(const std::vector<ObjectId>& ids, F&& visit) {
  for (ObjectId id : ids) {
    auto* go = static_cast<GameObject*>(ResolveObject(id));
    if (!go) continue;
    for (std::size_t i = 0; i < go->m_components.size(); ++i)
      if (!visit(*go, *go->m_components[i])) break;
  }
}

// Awake and OnEnable of everything a build made, in hierarchy order. The order
// is taken once, when the build ends; each call checks again that its object
// is still alive and active, because earlier Awakes may change the scene.
void Scene::AwakePending() {
  std::vector<Entry> pending;
  pending.swap(m_pendingAwake);
  std::vector<ObjectId> tops;
  for (const Entry& e : pending) {
    if (!Alive(e.id)) continue;
    Transform* top = e.component->gameObject().transform().root();
    if (std::find(tops.begin(), tops.end(), top->id()) == tops.end()) tops.push_back(top->id());
  }
  std::vector<ObjectId> order;
  for (ObjectId top : tops)
    if (auto* t = static_cast<Transform*>(ResolveObject(top))) CollectSubtree(t->gameObject(), true, order);

  auto process = [&](Component& c) {
    if (!c.m_awakePending) return;
    c.m_awakePending = false;
    ActivateComponent(c);
  };
  ForEachComponent(order, [&](GameObject& go, Component& c) {
    if (go.m_activeInHierarchy) process(c);
    return true;
  });
  // Whatever the walk did not reach (moved elsewhere, or inactive) waits for
  // its object's next activation.
  for (const Entry& e : pending)
    if (Alive(e.id) && e.component->m_awakePending) process(*e.component);
}

void Scene::ActivateComponent(Component& c) {
  if (c.m_awakePending || c.m_destroying) return;
  GameObject& go = *c.m_gameObject;
  if (!c.m_awoken) {
    if (!go.m_activeInHierarchy) return;
    c.m_awoken = true;
    RegisterCalls(c);
    QueueStart(c);
    const ObjectId id = c.id();
    CallGuarded(&c, "Awake", [&] { c.Awake(); });
    if (!Alive(id)) return;
  }
  RefreshEnableState(c);
}

void Scene::RefreshEnableState(Component& c) {
  const bool want = c.m_awoken && !c.m_awakePending && c.m_enabled && c.m_gameObject->m_activeInHierarchy &&
                    !c.m_destroying;
  if (want && !c.m_enableNotified) {
    c.m_enableNotified = true;
    CallGuarded(&c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!want && c.m_enableNotified) {
    c.m_enableNotified = false;
    CallGuarded(&c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Scene::RegisterCalls(Component& c) {
  for (auto& list : m_calls) list.push_back({c.id(), &c});
}

void Scene::QueueStart(Component& c) { m_pendingStart.push_back({c.id(), &c}); }

// --- activation ---

void Scene::OnActiveChanged(GameObject& go) {
  NoteStructureChange();
  Transform* parent = go.m_transform->m_parent;
  const bool parentActive = parent ? parent->m_gameObject->m_activeInHierarchy : true;
  const bool now = parentActive && go.m_activeSelf;
  if (now == go.m_activeInHierarchy) return;
  if (now)
    ActivateTree(go);
  else
    DeactivateTree(go);
}

void Scene::ActivateTree(GameObject& object) {
  std::vector<ObjectId> tree;
  // Objects whose own flag is off stay inactive, and so do their subtrees.
  object.m_activeInHierarchy = true;
  object.ForEachInHierarchy(true, [&](GameObject& go) {
    const Transform* p = go.m_transform->m_parent;
    if (&go != &object) go.m_activeInHierarchy = go.m_activeSelf && p->m_gameObject->m_activeInHierarchy;
    if (go.m_activeInHierarchy) tree.push_back(go.id());
    return true;
  });
  ForEachComponent(tree, [&](GameObject& go, Component& c) {
    if (!go.m_activeInHierarchy) return false;  // deactivated by a callback
    ActivateComponent(c);
    return true;
  });
}

void Scene::DeactivateTree(GameObject& object) {
  std::vector<ObjectId> tree;
  object.ForEachInHierarchy(true, [&](GameObject& go) {
    if (go.m_activeInHierarchy) {
      go.m_activeInHierarchy = false;
      tree.push_back(go.id());
    }
    return true;
  });
  Scheduler& scheduler = Engine::Current().scheduler();
  ForEachComponent(tree, [&](GameObject& go, Component& c) {
    if (go.m_activeInHierarchy) return false;  // reactivated by a callback
    RefreshEnableState(c);
    scheduler.StopAll(c);
    return true;
  });
}

void Scene::OnEnabledChanged(Component& c) {
  if (c.m_awoken) RefreshEnableState(c);
}

void Scene::OnParentChanged(Transform& t, Transform* oldParent) {
  if (!oldParent) RemoveRoot(t);
  if (!t.m_parent) AddRoot(t);
  OnActiveChanged(*t.m_gameObject);
}

void Scene::AddRoot(Transform& t) {
  m_roots.push_back(&t);
  NoteStructureChange();
}

void Scene::RemoveRoot(Transform& t) {
  NoteStructureChange();
  auto it = std::find(m_roots.begin(), m_roots.end(), &t);
  if (it != m_roots.end()) m_roots.erase(it);
}

// --- lookup ---

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  for (Transform* root : m_roots) {
    if (!root->m_gameObject->m_activeInHierarchy) continue;
    root->m_gameObject->ForEachInHierarchy(false, [&](GameObject& go) {
      if (go.m_name == name) found = &go;
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

// --- frame phases ---

void Scene::FlushStarts() {
  const std::size_t n = m_pendingStart.size();
  if (n == 0) return;
  m_scratch.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = m_pendingStart[i];
    if (!Alive(e.id) || e.component->m_started) continue;
    Component& c = *e.component;
    if (!c.isActiveAndEnabled()) {
      m_scratch.push_back(e);  // starts when it is next enabled and active
      continue;
    }
    c.m_started = true;
    CallGuarded(&c, "Start", [&] { c.Start(); });
  }
  // Components that were queued by the Starts above wait for the next flush.
  for (std::size_t i = n; i < m_pendingStart.size(); ++i) m_scratch.push_back(m_pendingStart[i]);
  m_pendingStart.swap(m_scratch);
  m_scratch.clear();
}

void Scene::RunPhase(Component::Phase phase) {
  const int index = phase == Component::kFixedUpdate ? 0 : phase == Component::kUpdate ? 1 : 2;
  std::vector<Entry>& list = m_calls[index];
  // Entries appended during the phase belong to components that have not
  // started yet; they are skipped by the started check anyway.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // m_enableNotified is "awake, enabled, active and not destroyed", kept up
    // to date at every change; destroyed components stay in memory until the
    // frame ends, so reading it needs no liveness lookup.
    Component& c = *list[i].component;
    if (!c.m_enableNotified || !c.m_started || (c.m_notOverridden & phase)) continue;
    try {
      switch (phase) {
        case Component::kFixedUpdate: c.FixedUpdate(); break;
        case Component::kUpdate: c.Update(); break;
        case Component::kLateUpdate: c.LateUpdate(); break;
      }
    } catch (const StaleRefError& error) {
      ReportStaleReach(&c, PhaseName(phase), error);
    }
    // The base versions mark themselves; such entries leave at the next compaction.
    if (c.m_notOverridden & phase) m_callsDirty = true;
  }
}

void Scene::Compact() {
  FreeDestroyed();
  if (!m_callsDirty) return;
  m_callsDirty = false;
  for (int index = 0; index < 3; ++index) {
    const auto phase = static_cast<Component::Phase>(1 << index);
    std::erase_if(m_calls[index], [phase](const Entry& e) {
      return !Alive(e.id) || (e.component->m_notOverridden & phase) != 0;
    });
  }
}

void Scene::FreeDestroyed() {
  m_componentGraveyard.clear();
  m_graveyard.clear();
}

// --- destruction ---

void Scene::Destroy(Object* object, float delaySeconds) {
  if (!object || !object->IsAlive()) return;
  if (dynamic_cast<Transform*>(object)) {
    Log("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  double delay = DecimalSeconds(delaySeconds);
  if (!(delay >= 0.0)) delay = 0.0;
  m_destroyQueue.push_back({object->id(), Engine::Current().time().time + delay});
}

void Scene::FlushDestroyQueue(double now) {
  // Index loop: OnDestroy callbacks may queue more destructions for this frame.
  for (std::size_t i = 0; i < m_destroyQueue.size();) {
    const PendingDestroy p = m_destroyQueue[i];
    if (p.dueTime > now + kDueTolerance && Alive(p.id)) {
      ++i;
      continue;
    }
    m_destroyQueue.erase(m_destroyQueue.begin() + static_cast<std::ptrdiff_t>(i));
    if (Object* o = ResolveObject(p.id)) DestroyImmediate(o);
  }
}

void Scene::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObject(*go);
  } else if (auto* t = dynamic_cast<Transform*>(object)) {
    (void)t;
    Log("DestroyImmediate: a Transform cannot be destroyed on its own; destroy its GameObject");
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponent(*c);
  } else {
    Log("DestroyImmediate: only game objects and components belong to the scene");
  }
}

// Order: OnDisable of every enabled component of the subtree (parents first),
// then OnDestroy of every awake one (parents first); then the subtree leaves
// the hierarchy and its handles read empty.
void Scene::DestroyGameObject(GameObject& object) {
  if (object.m_destroying) return;
  std::vector<ObjectId> ids;
  CollectSubtree(object, false, ids);
  for (ObjectId id : ids) static_cast<GameObject*>(ResolveObject(id))->m_destroying = true;
  Scheduler& scheduler = Engine::Current().scheduler();
  ForEachComponent(ids, [&](GameObject&, Component& c) {
    c.m_destroying = true;
    RefreshEnableState(c);
    return true;
  });
  ForEachComponent(ids, [&](GameObject&, Component& c) {
    scheduler.StopAll(c);
    scheduler.CancelInvoke(c, nullptr);
    if (c.m_awoken && !c.m_awakePending) CallGuarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    return true;
  });
  // Children first, so every parent is still there while its child leaves it.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    if (auto* go = static_cast<GameObject*>(ResolveObject(*it))) ReleaseObject(*go);
}

void Scene::ReleaseObject(GameObject& go) {
  Transform& t = *go.m_transform;
  // Anything moved under this object by a callback above goes with it.
  while (!t.m_children.empty()) {
    GameObject& child = *t.m_children.back()->m_gameObject;
    if (child.m_destroying) {
      ReleaseObject(child);
    } else {
      DestroyGameObject(child);
    }
  }
  if (t.m_parent)
    t.DetachFromParent();
  else
    RemoveRoot(t);
  for (auto& c : go.m_components) {
    Engine::Current().scheduler().StopAll(*c);
    c->ReleaseId();
  }
  go.ReleaseId();
  m_callsDirty = true;
  const std::size_t index = go.m_sceneIndex;
  std::unique_ptr<GameObject> owned = std::move(m_objects[index]);
  if (index + 1 != m_objects.size()) {
    m_objects[index] = std::move(m_objects.back());
    m_objects[index]->m_sceneIndex = index;
  }
  m_objects.pop_back();
  m_graveyard.push_back(std::move(owned));
  NoteStructureChange();
}

void Scene::DestroyComponent(Component& c) {
  if (c.m_destroying) return;
  c.m_destroying = true;
  Scheduler& scheduler = Engine::Current().scheduler();
  RefreshEnableState(c);
  scheduler.StopAll(c);
  scheduler.CancelInvoke(c, nullptr);
  if (c.m_awoken && !c.m_awakePending) CallGuarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
  scheduler.StopAll(c);
  GameObject& go = *c.m_gameObject;
  auto it = std::find_if(go.m_components.begin(), go.m_components.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it == go.m_components.end()) return;
  c.ReleaseId();
  m_callsDirty = true;
  m_componentGraveyard.push_back(std::move(*it));
  go.m_components.erase(it);
  NoteStructureChange();
}

void Scene::DestroyAll() {
  while (!m_roots.empty()) {
    GameObject& go = *m_roots.front()->m_gameObject;
    if (go.m_destroying) {
      ReleaseObject(go);
    } else {
      DestroyGameObject(go);
    }
  }
  m_destroyQueue.clear();
  m_pendingAwake.clear();
  m_pendingStart.clear();
  for (auto& list : m_calls) list.clear();
}

void Destroy(Object* object, float delaySeconds) { Scene::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object* object) { Scene::Current().DestroyImmediate(object); }

}  // namespace engine
