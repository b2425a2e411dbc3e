/*
 * Forwards each handle call to the manager that made the tween, which holds all of the tween's
 * state; the calls here never change the handle itself. The manager is looked up again by serial
 * on every call, so a destroyed one gives null and the call falls through. Setters return the same
 * handle either way, so a chain carries on over a dead tween.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

// Serial 0 and serials of destroyed managers give nullptr; serial 3 reads registry entry 2.
TweenManager* Tween::Manager() const { return TweenManager::FromSerial(m_manager); }

Tween& Tween::SetEase(Ease ease) {
  if (TweenManager* m = Manager()) m->SetEase(*this, ease);
  return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
  if (TweenManager* m = Manager()) m->SetEase(*this, curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenManager* m = Manager()) m->SetDelay(*this, seconds);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenManager* m = Manager()) m->SetOnComplete(*this, std::move(callback));
  return *this;
}

Tween& Tween::SetTarget(ObjectId target) {
  if (TweenManager* m = Manager()) m->SetTarget(*this, target);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenManager* m = Manager()) m->SetRelative(*this, relative);
  return *this;
}

Tween& Tween::SetBlendable(bool blendable) {
  if (TweenManager* m = Manager()) m->SetBlendable(*this, blendable);
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (TweenManager* m = Manager()) m->SetSnapping(*this, snapping);
  return *this;
}

Tween& Tween::Pause() {
  if (TweenManager* m = Manager()) m->SetPaused(*this, true);
  return *this;
}

Tween& Tween::Play() {
  if (TweenManager* m = Manager()) m->SetPaused(*this, false);
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenManager* m = Manager()) m->Kill(*this, complete);
}

// Not a pure read: the manager retires the tween here if its target no longer resolves.
bool Tween::IsActive() const {
  TweenManager* m = Manager();
  return m != nullptr && m->IsActive(*this);
}

bool Tween::IsPlaying() const {
  TweenManager* m = Manager();
  return m != nullptr && m->IsPlaying(*this);
}

}  // namespace engine
