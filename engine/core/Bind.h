#pragma once
// Callbacks bound to an object's method that do nothing once the object is gone:
//
//   button.onClick.AddListener(Bind(this, &Door::Open));
//   TweenScale(transform(), end, 0.3f).OnComplete(Bind(this, &Door::Opened));
//   joystick.onRealPress = Bind(this, &Steering::Grab);
//   finger.onFingerDown = Bind(this, &Steering::Touch);  // void Touch(const Finger&)
//
// The callback keeps a Ref and checks it before every call, so a button, a
// tween or a follower that outlives the component calls nothing. It takes the
// method's own parameters; a result, if any, is dropped. The object may be
// given as T*, T& or Ref<T> of any engine Object; "gone" is what a Ref says
// (Destroy releases the id at the end of the frame, DestroyImmediate at once).
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MemberFunction.h"
#include "engine/core/Object.h"

namespace engine {

namespace bind_detail {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

// The class (const kept) of a target given as T, T* or Ref<T>.
template <typename Target>
struct TargetClass {
  using Type = Target;
};
template <typename T>
struct TargetClass<T*> {
  using Type = T;
};
template <typename T>
struct TargetClass<T* const> {
  using Type = T;
};
template <typename T>
struct TargetClass<Ref<T>> {
  using Type = T;
};
template <typename T>
struct TargetClass<const Ref<T>> {
  using Type = T;
};
template <typename Target>
using TargetClassOf = typename TargetClass<std::remove_reference_t<Target>>::Type;

// The object behind a target given as T&, T* or Ref<T>; nullptr when there is none.
template <typename Target>
TargetClassOf<Target>* TargetPointer(Target& target) {
  using D = std::remove_cv_t<Target>;
  if constexpr (std::is_pointer_v<D>) {
    return target;
  } else if constexpr (IsRef<D>::value) {
    return target.Get();
  } else {
    return std::addressof(target);
  }
}

template <typename T, typename M, typename Parameters>
struct Binder;
template <typename T, typename M, typename... A>
struct Binder<T, M, std::tuple<A...>> {
  static std::function<void(A...)> Make(Ref<T> ref, M method) {
    return [ref, method](A... args) {
      if (T* object = ref.Get()) std::invoke(method, *object, std::forward<A>(args)...);
    };
  }
};

}  // namespace bind_detail

// A std::function with the method's parameters that calls `method` on the
// object while it lives and does nothing after. No object (a null pointer or
// an empty Ref) logs one line and gives a callback that does nothing.
template <typename Target, typename M>
auto Bind(Target&& target, M method) {
  using T = bind_detail::TargetClassOf<Target>;
  using F = MemberFunction<M>;
  static_assert(F::kIsMemberFunction, "Bind: the second argument must be a method pointer, e.g. &Door::Open");
  static_assert(std::is_base_of_v<Object, T>,
                "Bind: the object must be an engine Object (a component, a game object, a material), "
                "so that the callback can tell when it is gone");
  static_assert(std::is_base_of_v<typename F::Class, std::remove_cv_t<T>>,
                "Bind: the method must belong to the object's class");
  static_assert(F::kConst || !std::is_const_v<T>, "Bind: a const object needs a const method");
  T* object = bind_detail::TargetPointer(target);
  if (object == nullptr) Log("Bind: no object to call; the callback will do nothing");
  return bind_detail::Binder<T, M, typename F::Parameters>::Make(Ref<T>(object), method);
}

}  // namespace engine
