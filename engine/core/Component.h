#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/detail/SmallObjectPool.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// A piece of behaviour or data on a GameObject. Lifecycle (see docs/engine.md):
// Awake once when the object is first active; OnEnable/OnDisable as it becomes
// enabled-and-active or stops being so; Start once before its first update;
// FixedUpdate / Update / LateUpdate each frame; OnDestroy once, if it was awake.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;
  static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::Free(p, size); }

  GameObject& gameObject() const { return *m_gameObject; }
  Transform& transform() const;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // --- lifecycle; override what you need ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions record that they are not overridden, so the frame loop
  // stops calling them.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnCollisionEnter(const Collision& collision);

  // --- timed routines ---
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // --- delayed calls by method name ---
  // Registers a method that Invoke can call by name.
  void RegisterInvokable(std::string name, std::function<void()> method);
  // Each call is its own pending call, due like a wait of `delaySeconds`.
  void Invoke(std::string_view name, float delaySeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  // Engine bookkeeping, read by the scene and the frame loop.
  enum Phase : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  bool overrides(Phase p) const { return (m_notOverridden & p) == 0; }
  bool awoken() const { return m_awoken; }
  bool started() const { return m_started; }
  bool isBeingDestroyed() const { return m_destroying; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class Scheduler;
  const std::function<void()>* FindInvokable(std::string_view name) const;

  // Hot fields first: the frame loop reads the flags of every component
  // every phase, so they share the cache line of the vtable pointer.
  bool m_enableNotified = false;  // OnEnable delivered without a matching OnDisable
  bool m_started = false;
  std::uint8_t m_notOverridden = 0;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_awakePending = false;  // built inside a template build that has not ended
  bool m_destroying = false;
  GameObject* m_gameObject = nullptr;
  std::uint32_t m_routineCount = 0;  // kept by the scheduler, so owners without any skip its scans
  std::uint32_t m_invokeCount = 0;
  using Invokables = std::vector<std::pair<std::string, std::function<void()>>>;
  std::unique_ptr<Invokables> m_invokables;  // most components register none
};

}  // namespace engine

// The template members above are defined in GameObject.h, which needs Component complete.
#include "engine/core/GameObject.h"
