#pragma once
// The tween facility of one scene. The engine owns one manager, installs it
// as Current() for the Tweens:: helpers, advances it in frame phase 5 by the
// scaled frame time, and kills everything on scene reload.
//
// How a tween runs, advance by advance:
//  - Its target (if any) is checked first; a target that no longer resolves
//    kills it quietly. Paused tweens stand still, delay included.
//  - The delay counts down; in the advance where it ends the getter is read
//    once for the start value and any time left over moves the tween on.
//  - Each advance writes start + change * ease(elapsed / duration) through
//    the setter. Blendable tweens instead read the value and add their own
//    increment since the last advance.
//  - When elapsed reaches the duration (at once for a zero-length tween) the
//    end value is written exactly, the tween is discarded, then its
//    completion runs.
//
// Pool: tweens live in slots that are reused once a tween is gone; a handle
// carries the slot's generation, so a handle of a finished tween is inert.
// Tweens advance in creation order, so of two plain tweens on one value the
// newer one has the last word. Callbacks (getters, setters, completions) may
// create, kill or complete any tween, their own included: a slot is recycled
// only once no callback is running, and tweens created during an advance
// first advance in the next one. The steady state (tweens running, none
// created or finished) allocates nothing.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

template <typename T>
concept TweenValue = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, Vector2> ||
                     std::same_as<T, Vector3> || std::same_as<T, Color>;

template <typename T>
using TweenGetter = std::type_identity_t<std::function<T()>>;
template <typename T>
using TweenSetter = std::type_identity_t<std::function<void(T)>>;

// The end angles of an Euler "to" rotation, moved by whole turns per axis so
// that each axis travels at most 180 degrees from start (exactly 180 goes up).
Vector3 ShortestEulerEnd(const Vector3& start, const Vector3& end);

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager the Tweens:: helpers use; nullptr when none is installed.
  static void SetCurrent(TweenManager* manager);
  static TweenManager* Current();

  // Moves a value from its start (read when the delay ends) to endValue over
  // duration seconds. Integer values round to nearest. An empty getter or
  // setter, or a non-finite end value, logs one line and returns an empty handle.
  template <TweenValue T>
  Tween To(TweenGetter<T> getter, TweenSetter<T> setter, T endValue, float duration);
  // Relative and blendable: adds change to the value over duration seconds,
  // on top of whatever else moves it.
  template <TweenValue T>
  Tween BlendableBy(TweenGetter<T> getter, TweenSetter<T> setter, T change, float duration);
  // Euler angles in degrees toward endDegrees, the shorter way on each axis.
  // The in-between angles may leave [0, 360); the last write is endDegrees itself.
  Tween EulerTo(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endDegrees, float duration);
  // Euler angles in degrees changed by byDegrees, linearly (720 turns twice).
  Tween EulerBy(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 byDegrees, float duration);

  // Moves every tween on by scaledDt seconds (negative or non-finite: logs, 0).
  // Must not be called from inside a tween callback.
  void Advance(float scaledDt);
  // Kills every tween without completion (scene reload).
  void KillAll();

  // Tweens not yet completed or killed (paused and delayed ones included).
  std::size_t ActiveCount() const;
  // Slots the pool holds, free ones included (slots are reused, never shrunk).
  std::size_t PoolSize() const;

 private:
  friend class Tween;
  struct Pool;
  struct Options;

  template <TweenValue T>
  Tween Create(TweenGetter<T>&& getter, TweenSetter<T>&& setter, T given, float duration, const Options& options);
  static TweenManager* FromSerial(std::uint32_t serial);

  // Handle operations (see Tween).
  void SetEase(const Tween& tween, Ease ease);
  void SetEase(const Tween& tween, const Curve& curve);
  void SetDelay(const Tween& tween, float seconds);
  void SetOnComplete(const Tween& tween, std::function<void()>&& callback);
  void SetTarget(const Tween& tween, ObjectId target);
  void SetRelative(const Tween& tween, bool relative);
  void SetBlendable(const Tween& tween, bool blendable);
  void SetSnapping(const Tween& tween, bool snapping);
  void SetPaused(const Tween& tween, bool paused);
  void Kill(const Tween& tween, bool complete);
  bool IsActive(const Tween& tween);
  bool IsPlaying(const Tween& tween);

  std::uint32_t m_serial = 0;
  std::unique_ptr<Pool> m_pool;
};

}  // namespace engine
