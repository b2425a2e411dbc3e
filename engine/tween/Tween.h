#pragma once
// A handle to one tween of a TweenManager: a manager serial, a pool index and
// the slot's generation. It is a plain copyable value. Once its tween has
// completed or been killed (or its manager is gone) every call on it does
// nothing and IsActive() reads false, so games can keep handles in fields and
// poke them at any time.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

class Tween {
 public:
  // The empty handle: never active.
  Tween() = default;

  // Named ease; a tween that never sets one uses OutQuad.
  Tween& SetEase(Ease ease);
  // Ease by curve over normalised time 0..1: value = start + (end - start) * curve(t).
  // The curve is copied; a curve that does not end at 1 ends the tween off its end value.
  Tween& SetEase(const Curve& curve);
  // Seconds of scaled time before the tween reads its start value and moves.
  // Only before the delay has ended; later calls log and are ignored.
  Tween& SetDelay(float seconds);
  // Runs once, after the end value has been written. Replaces an earlier callback.
  Tween& OnComplete(std::function<void()> callback);
  // Ties the tween to an object: once the id no longer resolves the tween is
  // killed quietly (no completion, no more writes). An inactive object keeps it running.
  Tween& SetTarget(ObjectId target);
  Tween& SetTarget(const Object& target) { return SetTarget(target.id()); }
  template <typename T>
  Tween& SetTarget(const Ref<T>& target) {
    return SetTarget(target.id());
  }
  // The given end value becomes a change: end = start + value, with the start
  // read when the delay ends. Before the delay has ended only.
  Tween& SetRelative(bool relative = true);
  // Each advance adds its own increment to whatever the value is by then, so
  // several tweens (and other code) moving one value add up. Before the delay has ended only.
  Tween& SetBlendable(bool blendable = true);
  // Rounds every in-between value to whole units; the last write is still the
  // exact end value. Off by default.
  Tween& SetSnapping(bool snapping = true);
  Tween& Pause();
  Tween& Play();

  // Stops the tween where it stands. With complete, it first jumps to its end
  // (reading its start now if its delay had not ended) and runs its completion.
  void Kill(bool complete = false);
  // False for an empty handle, and once the tween has been killed or completed
  // or its target has been destroyed.
  bool IsActive() const;
  // Active and not paused (a tween still in its delay counts as playing).
  bool IsPlaying() const;

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenManager;
  Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
      : m_manager(manager), m_index(index), m_generation(generation) {}
  TweenManager* Manager() const;

  std::uint32_t m_manager = 0;  // registry serial; 0 = empty handle
  std::uint32_t m_index = 0;
  std::uint32_t m_generation = 0;
};

}  // namespace engine
