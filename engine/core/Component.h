#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Bind.h"
#include "engine/core/MemberFunction.h"
#include "engine/core/Object.h"
#include "engine/core/detail/InvokeMethod.h"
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

  // --- delayed calls ---
  // Each call is its own pending call, due like a wait of `delaySeconds`. The
  // method is named in one of two ways, freely mixed:
  //  - by member pointer, checked by the compiler, nothing to register:
  //    Invoke(&Door::Open, 0.5f), or ENGINE_INVOKE(Open, 0.5f) inside the
  //    class; CancelInvoke(&Door::Open) and IsInvoking(&Door::Open) name it alike.
  //  - by a name registered with RegisterInvokable: Invoke("Open", 0.5f).
  //    ENGINE_INVOKABLE(Open) registers &Door::Open under "Open". A name that is
  //    not registered logs one line at the call, so register in the constructor
  //    or in Awake.
  // A method registered by pointer answers to both: CancelInvoke("Open") also
  // cancels Invoke(&Door::Open, ...) and the other way round.
  template <typename M>
    requires std::is_member_function_pointer_v<M>
  void Invoke(M method, float delaySeconds);
  template <typename M>
    requires std::is_member_function_pointer_v<M>
  void CancelInvoke(M method);
  template <typename M>
    requires std::is_member_function_pointer_v<M>
  bool IsInvoking(M method) const;
  template <typename M>
    requires std::is_member_function_pointer_v<M>
  void RegisterInvokable(std::string name, M method);
  // Registers any callable under a name (replacing an earlier one of that name).
  void RegisterInvokable(std::string name, std::function<void()> method);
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
  struct Invokable {
    std::string name;
    std::function<void()> call;
    core_detail::InvokeMethod method;  // set when registered by member pointer
  };
  const std::function<void()>* FindInvokable(std::string_view name) const;
  const Invokable* InvokableNamed(std::string_view name) const;
  const Invokable* InvokableOf(const core_detail::InvokeMethod& method) const;
  void AddInvokable(std::string name, std::function<void()> call, core_detail::InvokeMethod method);
  // The method as a key, or an empty one (logged) when this component is not of its class.
  template <typename M>
  core_detail::InvokeMethod MethodOf(M method, std::string_view what) const;
  void LogNotOfMethodClass(std::string_view what) const;
  void ScheduleMethod(const core_detail::InvokeMethod& method, float delaySeconds);
  void CancelMethod(const core_detail::InvokeMethod& method);
  bool IsInvokingMethod(const core_detail::InvokeMethod& method) const;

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
  using Invokables = std::vector<Invokable>;
  std::unique_ptr<Invokables> m_invokables;  // most components register none
};

template <typename M>
core_detail::InvokeMethod Component::MethodOf(M method, std::string_view what) const {
  using C = typename MemberFunction<M>::Class;
  static_assert(std::is_base_of_v<Component, C>, "Invoke: the method must belong to a component class");
  static_assert(MemberFunction<M>::kArity == 0,
                "Invoke: a delayed call passes nothing, so the method takes no parameters");
  if (dynamic_cast<const C*>(this) == nullptr) {
    LogNotOfMethodClass(what);
    return {};
  }
  return core_detail::InvokeMethod::Of(method);
}

template <typename M>
  requires std::is_member_function_pointer_v<M>
void Component::Invoke(M method, float delaySeconds) {
  if (const auto m = MethodOf(method, "Invoke")) ScheduleMethod(m, delaySeconds);
}

template <typename M>
  requires std::is_member_function_pointer_v<M>
void Component::CancelInvoke(M method) {
  if (const auto m = MethodOf(method, "CancelInvoke")) CancelMethod(m);
}

template <typename M>
  requires std::is_member_function_pointer_v<M>
bool Component::IsInvoking(M method) const {
  const auto m = MethodOf(method, "IsInvoking");
  return m && IsInvokingMethod(m);
}

template <typename M>
  requires std::is_member_function_pointer_v<M>
void Component::RegisterInvokable(std::string name, M method) {
  const auto m = MethodOf(method, "RegisterInvokable");
  if (!m) return;
  AddInvokable(std::move(name), [this, m] { m.Call(*this); }, m);
}

}  // namespace engine

// Inside a component's member function: a delayed call of one of its methods,
// the name written once and checked by the compiler. ENGINE_INVOKE(HandOpen, 0.5f)
// is Invoke(&ThisClass::HandOpen, 0.5f).
#define ENGINE_INVOKE(method, delaySeconds) \
  this->Invoke(&std::remove_cvref_t<decltype(*this)>::method, (delaySeconds))
// Registers a method under its own name: ENGINE_INVOKABLE(HandOpen) is
// RegisterInvokable("HandOpen", &ThisClass::HandOpen).
#define ENGINE_INVOKABLE(method) this->RegisterInvokable(#method, &std::remove_cvref_t<decltype(*this)>::method)

// GetComponent and its kin above are defined in GameObject.h, which needs Component complete.
#include "engine/core/GameObject.h"
