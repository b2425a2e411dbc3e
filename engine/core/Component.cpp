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
  if (m_gameObject && !m_destroying) Scene::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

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
  if (!m_invokables) m_invokables = std::make_unique<Invokables>();
  for (auto& [n, m] : *m_invokables) {
    if (n == name) {
      m = std::move(method);
      return;
    }
  }
  m_invokables->emplace_back(std::move(name), std::move(method));
}

const std::function<void()>* Component::FindInvokable(std::string_view name) const {
  if (!m_invokables) return nullptr;
  for (const auto& [n, m] : *m_invokables)
    if (n == name) return &m;
  return nullptr;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  if (m_destroying) return;
  if (!FindInvokable(name)) {
    Log("Invoke: no method named " + std::string(name) + " on " + m_gameObject->name());
    return;
  }
  Engine::Current().scheduler().Invoke(*this, std::string(name), DecimalSeconds(delaySeconds));
}

void Component::CancelInvoke() { Engine::Current().scheduler().CancelInvoke(*this, nullptr); }

void Component::CancelInvoke(std::string_view name) {
  const std::string n(name);
  Engine::Current().scheduler().CancelInvoke(*this, &n);
}

bool Component::IsInvoking() const { return Engine::Current().scheduler().IsInvoking(*this, nullptr); }

bool Component::IsInvoking(std::string_view name) const {
  const std::string n(name);
  return Engine::Current().scheduler().IsInvoking(*this, &n);
}

}  // namespace engine
