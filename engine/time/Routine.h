#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine FadeIE() {
//     co_await WaitForSeconds(0.15f);   // resumes at the first later frame past t + 0.15
//     co_await NextFrame();              // resumes on the next frame
//     co_await StartRoutine(OtherIE());  // runs another routine and waits for its end
//   }
//   StartRoutine(FadeIE());               // first step runs at once
//
// A routine stops when its owner component is destroyed or its object is
// deactivated (not when the component is merely disabled), or by StopRoutine.
// A member routine started on another component also ends, at its next
// resumption, once its own component is gone.
//
// Parameters: a routine reads its parameters after its waits, when whatever
// a reference named may be gone. So a routine takes values (copies it owns)
// and handles:
//
//   Routine Fade(Ref<UiImage> image, float to, std::string label);  // safe
//   Routine Fade(UiImage& image, const std::string& label);          // refused
//
// The compiler refuses reference parameters, raw pointers to engine objects
// (take a Ref<T>, and check it after each wait) and std::string_view (take a
// std::string). The one reference allowed is the implicit object of a member
// routine of a component (`this`): the routine dies with it. Lambdas cannot
// be routines: their captures die with the lambda, long before the routine.
#include <coroutine>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Scheduler;
class Object;
class Component;

namespace routine_detail {

// A lambda's class is still incomplete inside its body, where a lambda
// routine's parameters are checked; an incomplete class is never a component.
template <typename T, typename = void>
inline constexpr bool kIsComplete = false;
template <typename T>
inline constexpr bool kIsComplete<T, std::void_t<decltype(sizeof(T))>> = true;

template <typename Base, typename T>
inline constexpr bool kDerives = std::is_class_v<T> && kIsComplete<T> && std::is_base_of_v<Base, T>;

template <typename T>
inline constexpr bool kIsStringView = false;
template <typename C, typename Traits>
inline constexpr bool kIsStringView<std::basic_string_view<C, Traits>> = true;

template <typename T>
inline constexpr bool kIsObjectPointer =
    std::is_pointer_v<T> && kDerives<Object, std::remove_cv_t<std::remove_pointer_t<T>>>;

// A value the routine owns, safe to read after a wait.
template <typename T>
inline constexpr bool kIsOwnedValue =
    !std::is_reference_v<T> && !kIsObjectPointer<T> && !kIsStringView<std::remove_cv_t<T>>;

// How std::coroutine_traits sees a member routine's implicit object parameter.
template <typename T>
inline constexpr bool kIsOwnComponent = std::is_lvalue_reference_v<T> && kDerives<Component, std::remove_cvref_t<T>>;

template <typename... Params>
inline constexpr bool kSafe = true;
template <typename First, typename... Rest>
inline constexpr bool kSafe<First, Rest...> =
    (kIsOwnComponent<First> || kIsOwnedValue<First>) && (kIsOwnedValue<Rest> && ...);

// One assertion per kind of mistake, so the message says what to write instead.
template <typename T, bool kFirst>
constexpr bool CheckParameter() {
  if constexpr (!(kFirst && kIsOwnComponent<T>)) {
    static_assert(!std::is_reference_v<T>,
                  "Routine parameter by reference: a routine reads it after a wait, when the referent may be gone. "
                  "Take it by value (a Ref<T> for an engine object). A routine may be a member of a Component, "
                  "not of another class or a lambda (whose captures die before the routine).");
    static_assert(!kIsObjectPointer<T>,
                  "Routine parameter is a raw pointer to an engine object: take a Ref<T>, and check it after "
                  "each wait.");
    static_assert(!kIsStringView<std::remove_cv_t<T>>,
                  "Routine parameter is a std::string_view: the string may be gone after a wait; take a std::string.");
  }
  return true;
}

template <typename... Params>
struct Checked : std::true_type {};
template <typename First, typename... Rest>
struct Checked<First, Rest...> : std::bool_constant<(CheckParameter<First, true>() && ... &&
                                                     CheckParameter<Rest, false>())> {};

}  // namespace routine_detail

// True for the parameter types (as std::coroutine_traits lists them: a member
// routine's implicit object parameter first) a routine may take.
template <typename... Params>
concept SafeRoutineParameters = routine_detail::kSafe<Params...>;

// Identifies a started routine. Inert once the routine has ended.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // True while the routine has not finished or been stopped.
  bool IsRunning() const;

  // co_await on a handle waits until that routine ends.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(std::coroutine_handle<> awaiting) const;
  void await_resume() const noexcept {}
};

class Routine {
 public:
  struct promise_type {
    std::uint32_t slot = 0;  // set by the scheduler when started
    // The id of a member routine's own component (or of a free routine's
    // first parameter, a component by reference); zero for none.
    std::uint32_t selfIndex = 0;
    std::uint32_t selfGeneration = 0;

    promise_type() = default;
    // Receives the routine's parameters, `*this` first for a member routine.
    // (g++ 12 may deduce First as a reference type, hence remove_cvref.)
    template <typename First, typename... Rest>
    explicit promise_type(First& first, Rest&...) noexcept {
      if constexpr (routine_detail::kDerives<Component, std::remove_cvref_t<First>>) {
        const auto id = first.id();
        selfIndex = id.index;
        selfGeneration = id.generation;
      }
    }
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Hands the coroutine frame to the scheduler.
  std::coroutine_handle<promise_type> Release() { return std::exchange(m_handle, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  std::coroutine_handle<promise_type> m_handle;
};

// co_await WaitForSeconds(d): due at the first later frame whose scaled time is
// at least (time when the wait began) + d. A zero wait resumes on the next frame.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine

// Every coroutine returning Routine passes its parameter types through here
// first, which is where the checks above run.
template <typename... Params>
struct std::coroutine_traits<engine::Routine, Params...> {
  static_assert(engine::routine_detail::Checked<Params...>::value);
  using promise_type = engine::Routine::promise_type;
};
