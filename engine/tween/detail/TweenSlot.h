#pragma once
// Internal to the tween module: one pooled tween and the arithmetic of the
// value types it can move. Not for use outside engine/tween.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

namespace engine::tween_detail {

// Per-type maths of a tween value. Delta is the type of a change: ints
// change in 64 bits so end - start cannot overflow.
template <typename T>
struct Arith {
  // float, Vector2, Vector3: plain GLM arithmetic.
  using Delta = T;
  static Delta AsDelta(const T& v) { return v; }
  static Delta Sub(const T& a, const T& b) { return a - b; }
  static T Add(const T& a, const Delta& d) { return a + d; }
  static Delta Scale(const Delta& d, float f) { return d * f; }
  static T Snap(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
      return std::round(v);
    } else {
      return glm::round(v);
    }
  }
  static T Lerp(const T& start, const Delta& change, float f, bool snap) {
    const T v = start + change * f;
    return snap ? Snap(v) : v;
  }
  static Delta Offset(const Delta& change, float f, bool snap) {
    const Delta d = change * f;
    return snap ? Snap(d) : d;
  }
  static bool IsFinite(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
      return std::isfinite(v);
    } else {
      return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
    }
  }
};

template <>
struct Arith<Color> {
  using Delta = Vector4;
  static Delta AsDelta(const Color& c) { return c.ToVector(); }
  static Delta Sub(const Color& a, const Color& b) { return a.ToVector() - b.ToVector(); }
  static Color Add(const Color& a, const Delta& d) { return Color::FromVector(a.ToVector() + d); }
  static Color Lerp(const Color& start, const Delta& change, float f, bool snap) {
    const Vector4 v = start.ToVector() + change * f;
    return Color::FromVector(snap ? glm::round(v) : v);
  }
  static Delta Offset(const Delta& change, float f, bool snap) {
    const Vector4 d = change * f;
    return snap ? glm::round(d) : d;
  }
  static bool IsFinite(const Color& c) {
    const Vector4 v = c.ToVector();
    return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
  }
};

template <>
struct Arith<int> {
  using Delta = std::int64_t;
  static Delta AsDelta(int v) { return v; }
  static int Clamp(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  static Delta Sub(int a, int b) { return std::int64_t{a} - b; }
  static int Add(int a, Delta d) { return Clamp(a + d); }
  // Round to nearest (halves away from zero), in double so large changes stay exact.
  static Delta Offset(Delta change, float f, bool) { return std::llround(static_cast<double>(change) * f); }
  static int Lerp(int start, Delta change, float f, bool snap) { return Add(start, Offset(change, f, snap)); }
  static bool IsFinite(int) { return true; }
};

template <typename T>
struct Channel {
  using Delta = typename Arith<T>::Delta;
  std::function<T()> get;
  std::function<void(T)> set;
  T given{};       // end value, or the change of a relative tween
  T start{};       // read when the delay ends
  T end{};         // written exactly on completion (plain tweens)
  Delta change{};  // end - start, along the path the tween takes
  Delta applied{}; // blendable: the part of change already added
};

using AnyChannel = std::variant<Channel<int>, Channel<float>, Channel<Vector2>, Channel<Vector3>, Channel<Color>>;

enum class SlotState : std::uint8_t {
  Free,   // on the free list
  Alive,  // running, delayed or paused
  Dead,   // killed or completed while a callback ran; recycled later
};

struct Slot {
  std::uint32_t generation = 1;  // bumped on recycling; handles carry it
  SlotState state = SlotState::Free;
  bool paused = false;
  bool started = false;  // delay over, start value read
  bool relative = false;
  bool blendable = false;
  bool snapping = false;
  bool shortestEuler = false;
  bool useCurve = false;
  Ease ease = Ease::OutQuad;
  float duration = 0;
  double delayLeft = 0;  // seconds; double so many small steps land where they should
  double elapsed = 0;    // seconds since the delay ended
  ObjectId target{};     // zero: no target
  Curve curve;
  std::function<void()> onComplete;
  AnyChannel channel;

  float EaseAt(float t) const { return useCurve ? curve.Evaluate(t) : EvaluateEase(ease, t); }
};

}  // namespace engine::tween_detail
