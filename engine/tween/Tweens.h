#pragma once
// The creation helpers game code uses: each goes to the scene's current
// TweenManager (see TweenManager for how tweens run). With no manager
// installed they log one line and return an empty handle.
//
// A property of an engine object (a component, a game object, a material)
// goes by its getter and setter, or by a field:
//
//   Tweens::To(image, &UiImage::fillAmount, &UiImage::SetFillAmount, 0.8f, 2.0f);
//   Tweens::To(*this, &Gauge::m_shown, 1.0f, 0.3f);    // inside Gauge: a private field
//
// The tween is tied to the object (SetTarget), so it dies quietly with it,
// and its accessors check the object through a handle before every use. The
// object may be given as T&, T* or Ref<T>; none logs one line and makes no
// tween. The value type is the getter's (int, float, Vector2, Vector3, Color)
// and the setter must take it, by value or by const reference.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Bind.h"
#include "engine/core/Log.h"
#include "engine/core/MemberFunction.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace tween_property {

// The value type of a getter or a field, and the class either belongs to.
template <typename Get>
struct Accessor {
  using Value = void;
  using Class = void;
};
template <typename F, typename C>
  requires std::is_function_v<F>
struct Accessor<F C::*> {
  using Value = std::remove_cvref_t<typename MemberFunction<F C::*>::Result>;
  using Class = C;
};
template <typename F, typename C>
  requires(!std::is_function_v<F>)
struct Accessor<F C::*> {
  using Value = std::remove_cv_t<F>;
  using Class = C;
};
template <typename Get>
using ValueOfT = typename Accessor<Get>::Value;

template <typename T>
T Zero() {
  if constexpr (std::is_same_v<T, Color>) {
    return Color::Clear();
  } else {
    return T(0);
  }
}

// Checks the accessors, the end value and the object's class, one message per mistake.
template <typename Obj, typename Get, typename Set, typename End>
constexpr bool Check() {
  using T = ValueOfT<Get>;
  using G = MemberFunction<Get>;
  static_assert(std::is_base_of_v<Object, Obj>,
                "Tweens: the target must be an engine Object (a component, a game object, a material), "
                "so that the tween can die with it");
  static_assert(TweenValue<T>, "Tweens: the getter must give an int, float, Vector2, Vector3 or Color");
  if constexpr (std::is_member_function_pointer_v<Get>) {
    using S = MemberFunction<Set>;
    static_assert(G::kArity == 0, "Tweens: the getter must be a method with no parameters");
    static_assert(std::is_base_of_v<typename G::Class, Obj>, "Tweens: the getter must belong to the target's class");
    static_assert(S::kIsMemberFunction && S::kArity == 1, "Tweens: the setter must be a method of one parameter");
    if constexpr (S::kIsMemberFunction && S::kArity == 1) {
      using P = std::tuple_element_t<0, typename S::Parameters>;
      static_assert(std::is_same_v<std::remove_cvref_t<P>, T> &&
                        (!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>),
                    "Tweens: the setter must take the getter's type, by value or by const reference");
      static_assert(std::is_base_of_v<typename S::Class, Obj>, "Tweens: the setter must belong to the target's class");
    }
  } else {
    static_assert(std::is_base_of_v<typename Accessor<Get>::Class, Obj>,
                  "Tweens: the field must belong to the target's class");
  }
  static_assert(std::is_convertible_v<const End&, T>, "Tweens: the end value must convert to the property's type");
  static_assert(!std::is_same_v<T, int> || std::is_integral_v<End>,
                "Tweens: an int property takes an integer end value");
  return true;
}

}  // namespace tween_property

class Tweens {
 public:
  Tweens() = delete;

  // A property of `target` from its value (read when the delay ends) to endValue.
  template <typename Target, typename Get, typename Set, typename End>
    requires std::is_member_function_pointer_v<Get> && std::is_member_function_pointer_v<Set>
  static Tween To(Target&& target, Get getter, Set setter, const End& endValue, float duration) {
    return Property<Motion::kTo>(bind_detail::TargetPointer(target), getter, setter, endValue, duration);
  }
  // A field of `target` from its value to endValue.
  template <typename Target, typename Field, typename End>
    requires std::is_member_object_pointer_v<Field>
  static Tween To(Target&& target, Field field, const End& endValue, float duration) {
    return Property<Motion::kTo>(bind_detail::TargetPointer(target), field, field, endValue, duration);
  }
  // Relative and blendable, as BlendableBy below, on a property or a field.
  template <typename Target, typename Get, typename Set, typename End>
    requires std::is_member_function_pointer_v<Get> && std::is_member_function_pointer_v<Set>
  static Tween BlendableBy(Target&& target, Get getter, Set setter, const End& change, float duration) {
    return Property<Motion::kBlendableBy>(bind_detail::TargetPointer(target), getter, setter, change, duration);
  }
  template <typename Target, typename Field, typename End>
    requires std::is_member_object_pointer_v<Field>
  static Tween BlendableBy(Target&& target, Field field, const End& change, float duration) {
    return Property<Motion::kBlendableBy>(bind_detail::TargetPointer(target), field, field, change, duration);
  }
  // Euler angles in degrees (a Vector3 property), as EulerTo and EulerBy below.
  template <typename Target, typename Get, typename Set>
    requires std::is_member_function_pointer_v<Get> && std::is_member_function_pointer_v<Set>
  static Tween EulerTo(Target&& target, Get getter, Set setter, const Vector3& endDegrees, float duration) {
    return Property<Motion::kEulerTo>(bind_detail::TargetPointer(target), getter, setter, endDegrees, duration);
  }
  template <typename Target, typename Get, typename Set>
    requires std::is_member_function_pointer_v<Get> && std::is_member_function_pointer_v<Set>
  static Tween EulerBy(Target&& target, Get getter, Set setter, const Vector3& byDegrees, float duration) {
    return Property<Motion::kEulerBy>(bind_detail::TargetPointer(target), getter, setter, byDegrees, duration);
  }

  template <TweenValue T>
  static Tween To(TweenGetter<T> getter, TweenSetter<T> setter, T endValue, float duration) {
    TweenManager* m = Manager();
    return m ? m->To<T>(std::move(getter), std::move(setter), endValue, duration) : Tween{};
  }
  template <TweenValue T>
  static Tween BlendableBy(TweenGetter<T> getter, TweenSetter<T> setter, T change, float duration) {
    TweenManager* m = Manager();
    return m ? m->BlendableBy<T>(std::move(getter), std::move(setter), change, duration) : Tween{};
  }
  static Tween EulerTo(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endDegrees, float duration);
  static Tween EulerBy(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 byDegrees, float duration);
  static void KillAll();

 private:
  enum class Motion { kTo, kBlendableBy, kEulerTo, kEulerBy };

  // Current(), or nullptr after logging that there is none.
  static TweenManager* Manager();

  template <Motion kMotion, typename Obj, typename Get, typename Set, typename End>
  static Tween Property(Obj* object, Get getter, Set setter, const End& value, float duration) {
    static_assert(tween_property::Check<Obj, Get, Set, End>());
    using T = tween_property::ValueOfT<Get>;
    static_assert(kMotion == Motion::kTo || kMotion == Motion::kBlendableBy || std::is_same_v<T, Vector3>,
                  "Tweens: Euler tweens move a Vector3 of angles");
    if (object == nullptr) {
      Log("Tweens: the target is gone; no tween created");
      return {};
    }
    TweenManager* m = Manager();
    if (m == nullptr) return {};
    const Ref<Obj> ref(object);
    TweenGetter<T> get = [ref, getter]() -> T {
      Obj* o = ref.Get();
      return o ? T(std::invoke(getter, *o)) : tween_property::Zero<T>();
    };
    TweenSetter<T> set = [ref, setter](T v) {
      Obj* o = ref.Get();
      if (o == nullptr) return;
      if constexpr (std::is_member_function_pointer_v<Set>) {
        std::invoke(setter, *o, v);
      } else {
        o->*setter = v;
      }
    };
    const T end = static_cast<T>(value);
    Tween tween;
    if constexpr (kMotion == Motion::kTo) {
      tween = m->To<T>(std::move(get), std::move(set), end, duration);
    } else if constexpr (kMotion == Motion::kBlendableBy) {
      tween = m->BlendableBy<T>(std::move(get), std::move(set), end, duration);
    } else if constexpr (kMotion == Motion::kEulerTo) {
      tween = m->EulerTo(std::move(get), std::move(set), end, duration);
    } else {
      tween = m->EulerBy(std::move(get), std::move(set), end, duration);
    }
    return tween.SetTarget(object->id());
  }
};

}  // namespace engine
