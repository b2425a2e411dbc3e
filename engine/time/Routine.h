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
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Scheduler;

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
