#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/detail/InvokeMethod.h"
#include "engine/time/Routine.h"

namespace engine {

class Component;

// Timed routines and delayed calls of one engine. Both wait on the same due
// rule: an item scheduled at time t for d seconds is due at phase 4 of the
// first later frame whose time is at least t + d (compared with a tolerance
// of 1e-9 s, so sums of decimal waits land where they should). Due items run
// in the order they fall due, ties in the order they were scheduled.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler& Current();

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  // A pending call of `method` when it is set, else of the method registered
  // under `name` when it falls due. The name (may be empty) also identifies it.
  void Invoke(Component& owner, std::string name, core_detail::InvokeMethod method, double delay);
  // The owner's pending calls that match the key by name or by method; all of them for nullptr.
  void CancelInvoke(const Component& owner, const core_detail::InvokeKey* key);
  bool IsInvoking(const Component& owner, const core_detail::InvokeKey* key) const;

  // Called by the awaitables from inside a running routine.
  void WaitSeconds(std::coroutine_handle<> h, double seconds);
  void WaitFor(std::coroutine_handle<> h, RoutineHandle other);

  // Phase 4: runs everything due at `now` in frame `frame`.
  void RunDue(double now, std::uint64_t frame);
  // Kills everything (scene reload).
  void Clear();

  std::size_t runningRoutines() const { return m_liveRoutines; }
  std::size_t pendingInvokes() const;

  // The time and frame the scheduler stamps new waits with.
  void SetClock(double now, std::uint64_t frame) {
    m_now = now;
    m_frame = frame;
  }

 private:
  struct RoutineSlot {
    std::coroutine_handle<Routine::promise_type> handle;
    ObjectId owner;
    ObjectId self;  // a member routine's own component when that is not the owner: it ends with it too
    std::uint32_t generation = 1;
    bool running = false;        // inside resume()
    bool stopRequested = false;  // destroy once it suspends
    std::vector<std::uint32_t> waiters;  // routines awaiting this one's end
    std::uint32_t waitToken = 0;         // matches the live heap entry
  };
  struct InvokeSlot {
    ObjectId owner;
    std::string name;
    core_detail::InvokeMethod method;
    std::uint32_t generation = 1;
    bool live = false;
  };
  struct DueItem {
    double due;
    std::uint64_t minFrame;
    std::uint64_t seq;
    std::uint32_t slot;
    std::uint32_t token;  // routine wait token or invoke generation
    bool isInvoke;
  };
  struct Later {
    bool operator()(const DueItem& a, const DueItem& b) const {
      if (a.due != b.due) return a.due > b.due;
      return a.seq > b.seq;
    }
  };

  std::uint32_t SlotOf(std::coroutine_handle<> h) const;
  void Resume(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void Push(const DueItem& item);
  void RunInvoke(std::uint32_t slot);
  static bool Matches(const InvokeSlot& s, const core_detail::InvokeKey* key);

  std::vector<RoutineSlot> m_routines{1};
  std::vector<std::uint32_t> m_freeRoutines;
  std::vector<InvokeSlot> m_invokes{1};
  std::vector<std::uint32_t> m_freeInvokes;
  std::vector<DueItem> m_heap;
  std::vector<DueItem> m_deferred;
  std::uint64_t m_seq = 0;
  double m_now = 0.0;
  std::uint64_t m_frame = 0;
  std::size_t m_liveRoutines = 0;
};

}  // namespace engine
