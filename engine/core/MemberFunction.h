#pragma once
// What a member function pointer is: its class, result and parameters. Used
// by the helpers that take methods by pointer (Bind, Invoke, property tweens)
// to check them when the program is built.
#include <cstddef>
#include <functional>
#include <tuple>

namespace engine {

template <typename M>
struct MemberFunction {
  static constexpr bool kIsMemberFunction = false;
};

template <typename C, bool kIsConst, typename R, typename... A>
struct MemberFunctionParts {
  static constexpr bool kIsMemberFunction = true;
  static constexpr bool kConst = kIsConst;
  static constexpr std::size_t kArity = sizeof...(A);
  using Class = C;
  using Result = R;
  using Parameters = std::tuple<A...>;  // a list of the declared types, references kept
  // A callback with the method's own parameters and no result.
  using Callback = std::function<void(A...)>;
};

template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...)> : MemberFunctionParts<C, false, R, A...> {};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunctionParts<C, false, R, A...> {};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunctionParts<C, true, R, A...> {};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...) const noexcept> : MemberFunctionParts<C, true, R, A...> {};

}  // namespace engine
