/*
 * Forwards a component's timed work to the current engine's scheduler and its enable changes to
 * the current scene. Delayed calls go through a table, built at the first registration, of names,
 * callables and method pointers. Cancelling or querying looks up an entry by name or by method and
 * hands the scheduler both halves as one key, so a call queued one way can be found the other way.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }

void Component::SetEnabled(bool value) {
  if (m_enabled == value) return;
  m_enabled = value;
  // Noted even before the component has an owner; the scene itself is told only when the component
  // is attached and not being torn down.
  Scene::NoteStructureChange();
  if (m_gameObject && !m_destroying) Scene::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

// Each base body sets its own bit: after FixedUpdate and Update the mask is 1 | 2 = 3, and since 3
// & 4 is 0, LateUpdate still counts as overridden. An override that calls its base version sets
// the bit too and then reads as not overridden.
void Component::FixedUpdate() { m_notOverridden |= kFixedUpdate; }
void Component::Update() { m_notOverridden |= kUpdate; }
void Component::LateUpdate() { m_notOverridden |= kLateUpdate; }
void Component::OnTriggerEnter(Collider&) {}
void Component::OnCollisionEnter(const Collision&) {}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!m_gameObject->activeInHierarchy() || m_destroying) {
    Log("StartRoutine: " + m_gameObject->name() + " is inactive; the routine does not start");
    return {};
  }
  return Engine::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().scheduler().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().scheduler().StopAll(*this); }

void Component::RegisterInvokable(std::string name, std::function<void()> method) {
  AddInvokable(std::move(name), std::move(method), {});
}

void Component::AddInvokable(std::string name, std::function<void()> call, core_detail::InvokeMethod method) {
  if (!m_invokables) m_invokables = std::make_unique<Invokables>();
  for (Invokable& entry : *m_invokables) {
    // Names stay unique: registering one again replaces its callable and method in place. A plain
    // callable brings an empty method, so a lookup by the old pointer no longer finds this entry.
    if (entry.name == name) {
      entry.call = std::move(call);
      entry.method = method;
      return;
    }
  }
  // Growing the vector may move its entries, so an Invokable pointer from a lookup must not be
  // kept across a registration.
  m_invokables->push_back({std::move(name), std::move(call), method});
}

const Component::Invokable* Component::InvokableNamed(std::string_view name) const {
  if (!m_invokables) return nullptr;
  for (const Invokable& entry : *m_invokables)
    if (entry.name == name) return &entry;
  return nullptr;
}

// When one method is registered under two names, the earlier entry in the table wins.
const Component::Invokable* Component::InvokableOf(const core_detail::InvokeMethod& method) const {
  if (!m_invokables) return nullptr;
  for (const Invokable& entry : *m_invokables)
    if (entry.method == method) return &entry;
  return nullptr;
}

const std::function<void()>* Component::FindInvokable(std::string_view name) const {
  const Invokable* entry = InvokableNamed(name);
  return entry ? &entry->call : nullptr;
}

void Component::LogNotOfMethodClass(std::string_view what) const {
  // A method can be registered in the constructor, before the component has an owner whose name
  // could be logged.
  const std::string where = m_gameObject ? m_gameObject->name() : std::string("an object not yet built");
  Log(std::string(what) + ": the method belongs to another class than this component on " + where + "; ignored");
}

// --- by name ---

void Component::Invoke(std::string_view name, float delaySeconds) {
  if (m_destroying) return;
  if (!FindInvokable(name)) {
    Log("Invoke: no method named " + std::string(name) + " on " + m_gameObject->name());
    return;
  }
  Engine::Current().scheduler().Invoke(*this, std::string(name), {}, DecimalSeconds(delaySeconds));
}

void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(*this, nullptr); }

void Component::CancelInvoke(std::string_view name) {
  const Invokable* entry = InvokableNamed(name);
  if (entry == nullptr) {
    Log("CancelInvoke: no method named " + std::string(name) + " on " + m_gameObject->name());
    return;
  }
  const core_detail::InvokeKey key{entry->name, entry->method};
  Engine::Current().scheduler().CancelInvoke(*this, &key);
}

bool Component::IsInvoking() const { return Engine::Current().scheduler().IsInvoking(*this, nullptr); }

bool Component::IsInvoking(std::string_view name) const {
  const Invokable* entry = InvokableNamed(name);
  if (entry == nullptr) {
    Log("IsInvoking: no method named " + std::string(name) + " on " + m_gameObject->name());
    return false;
  }
  const core_detail::InvokeKey key{entry->name, entry->method};
  return Engine::Current().scheduler().IsInvoking(*this, &key);
}

// --- by member pointer: the name it was registered under, if any, finds it too ---

void Component::ScheduleMethod(const core_detail::InvokeMethod& method, float delaySeconds) {
  if (m_destroying) return;
  // With Door::Open registered as "Open", the call is queued under that name and the method;
  // unregistered, it goes in with an empty name and is known by the method alone.
  const Invokable* entry = InvokableOf(method);
  Engine::Current().scheduler().Invoke(*this, entry ? entry->name : std::string(), method,
                                       DecimalSeconds(delaySeconds));
}

void Component::CancelMethod(const core_detail::InvokeMethod& method) {
  const Invokable* entry = InvokableOf(method);
  const core_detail::InvokeKey key{entry ? std::string_view(entry->name) : std::string_view(), method};
  Engine::Current().scheduler().CancelInvoke(*this, &key);
}

bool Component::IsInvokingMethod(const core_detail::InvokeMethod& method) const {
  const Invokable* entry = InvokableOf(method);
  const core_detail::InvokeKey key{entry ? std::string_view(entry->name) : std::string_view(), method};
  return Engine::Current().scheduler().IsInvoking(*this, &key);
}

}  // namespace engine
