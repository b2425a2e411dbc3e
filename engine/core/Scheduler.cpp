/*
 * Steps coroutine routines and fires delayed calls for components, both timed by one heap of due
 * items. Starting or scheduling takes a slot, reusing freed ones; a wait or a delayed call then
 * pushes an item naming that slot, and RunDue pops what is due once per call and resumes or calls
 * it. Heap items are not removed on a stop or cancel: a counter in the slot moves on instead, and
 * an item whose token no longer agrees is dropped when popped. Slot 0 is read as "no routine", so
 * scans begin at 1. User code can re-enter from a resume or a call and grow the slot vectors, so
 * slot references must not be trusted across one.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Absorbs rounding in summed times: 0.1 + 0.2 gives slightly more than 0.3, yet must count as due
// at 0.3.
constexpr double kDueTolerance = 1e-9;
Scheduler* g_current = nullptr;

// The cast is unchecked, so pass only ids taken from components; a destroyed one gives null.
Component* OwnerOf(ObjectId id) { return static_cast<Component*>(ResolveObject(id)); }

// The coroutine catches what its body throws before the scheduler can; a
// stale reach is handed over here and reported by the Resume that ran it.
std::optional<StaleRefError> g_routineStale;
}  // namespace

Scheduler::Scheduler() { g_current = this; }

Scheduler::~Scheduler() {
  Clear();
  // A scheduler created later may already have taken over as current, and must stay so.
  if (g_current == this) g_current = nullptr;
}

Scheduler& Scheduler::Current() {
  ENGINE_ASSERT(g_current != nullptr, "no engine is running");
  return *g_current;
}

// --- routines ---

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  std::uint32_t slot;
  if (!m_freeRoutines.empty()) {
    slot = m_freeRoutines.back();
    m_freeRoutines.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_routines.size());
    m_routines.emplace_back();
  }
  RoutineSlot& s = m_routines[slot];
  s.handle = handle;
  s.owner = owner.id();
  // `self` is kept only when it differs from the owner. The owner's own end is covered by StopAll,
  // so the usual case needs no lookup at each Resume.
  const ObjectId self{handle.promise().selfIndex, handle.promise().selfGeneration};
  s.self = self == owner.id() ? ObjectId{} : self;
  s.running = false;
  s.stopRequested = false;
  s.waiters.clear();
  // Must be set before the first step, because an await in it finds its slot through the promise.
  handle.promise().slot = slot;
  ++m_liveRoutines;
  ++owner.m_routineCount;
  // Taken before Resume: the first step may finish the routine or grow the vector, leaving `s`
  // dangling. A routine that ends in that step yields a handle that already reads as not running.
  const RoutineHandle result{slot, s.generation};
  Resume(slot);  // the first step runs at once
  return result;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  // Finish raises the generation, so a handle made at generation 4 stays dead once the slot reads
  // 5, even if another routine now uses it.
  return h.slot != 0 && h.slot < m_routines.size() && m_routines[h.slot].generation == h.generation &&
         m_routines[h.slot].handle;
}

void Scheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  RoutineSlot& s = m_routines[h.slot];
  if (s.running) {
    s.stopRequested = true;  // it is on the stack: end it when it suspends
    return;
  }
  Finish(h.slot);
}

void Scheduler::StopAll(const Component& owner) {
  if (owner.m_routineCount == 0) return;
  for (std::uint32_t i = 1; i < m_routines.size(); ++i) {
    if (m_routines[i].handle && m_routines[i].owner == owner.id()) Stop({i, m_routines[i].generation});
  }
}

std::uint32_t Scheduler::SlotOf(std::coroutine_handle<> h) const {
  // The address is reinterpreted as a Routine frame, so these awaitables work only inside a
  // Routine.
  return std::coroutine_handle<Routine::promise_type>::from_address(h.address()).promise().slot;
}

void Scheduler::Resume(std::uint32_t slot) {
  RoutineSlot& s = m_routines[slot];
  if (s.self && ResolveObject(s.self) == nullptr) {
    Finish(slot);  // its own component is gone: its frame must not run again
    return;
  }
  auto handle = s.handle;
  s.running = true;
  handle.resume();
  RoutineSlot& after = m_routines[slot];  // the vector may have grown during resume
  after.running = false;
  if (g_routineStale) [[unlikely]] {
    // Emptied as it is read, so a routine resumed later cannot report the same error again.
    const StaleRefError error = *std::exchange(g_routineStale, std::nullopt);
    ReportStaleReach(OwnerOf(after.owner), "routine", error);  // the body has ended: the routine finishes below
  }
  if (handle.done() || after.stopRequested) Finish(slot);
}

void Scheduler::Finish(std::uint32_t slot) {
  RoutineSlot& s = m_routines[slot];
  auto handle = s.handle;
  // Waiters and handle move to locals and the slot is released first, since destroying the frame
  // or resuming a waiter can start routines that reuse this slot. Raising both counters voids old
  // handles and any wait still in the heap.
  std::vector<std::uint32_t> waiters;
  waiters.swap(s.waiters);
  s.handle = {};
  ++s.generation;
  ++s.waitToken;
  if (Component* owner = OwnerOf(s.owner)) --owner->m_routineCount;
  s.owner = {};
  s.self = {};
  --m_liveRoutines;
  m_freeRoutines.push_back(slot);
  handle.destroy();
  // Routines that awaited this one go on at once, in the order they began waiting.
  for (std::uint32_t w : waiters) {
    if (w < m_routines.size() && m_routines[w].handle && !m_routines[w].running) Resume(w);
  }
}

void Scheduler::WaitSeconds(std::coroutine_handle<> h, double seconds) {
  const std::uint32_t slot = SlotOf(h);
  RoutineSlot& s = m_routines[slot];
  // Voids any earlier wait, so one heap item at most can resume this routine. At time 2.0 in frame
  // 10, a wait of 0.5 is due at 2.5 and not before frame 11.
  ++s.waitToken;
  if (!(seconds >= 0.0)) seconds = 0.0;  // negative or NaN waits act as zero waits
  Push({m_now + seconds, m_frame + 1, m_seq++, slot, s.waitToken, false});
}

void Scheduler::WaitFor(std::coroutine_handle<> h, RoutineHandle other) {
  const std::uint32_t slot = SlotOf(h);
  ++m_routines[slot].waitToken;
  // No heap item is pushed; Finish of `other` resumes this slot. `other` must still be running, as
  // its slot is indexed unchecked.
  m_routines[other.slot].waiters.push_back(slot);
}

// --- delayed calls ---

void Scheduler::Invoke(Component& owner, std::string name, core_detail::InvokeMethod method, double delay) {
  std::uint32_t slot;
  if (!m_freeInvokes.empty()) {
    slot = m_freeInvokes.back();
    m_freeInvokes.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_invokes.size());
    m_invokes.emplace_back();
  }
  InvokeSlot& s = m_invokes[slot];
  s.owner = owner.id();
  s.name = std::move(name);
  s.method = method;
  s.live = true;
  ++owner.m_invokeCount;
  if (!(delay >= 0.0)) delay = 0.0;
  Push({m_now + delay, m_frame + 1, m_seq++, slot, s.generation, true});
}

bool Scheduler::Matches(const InvokeSlot& s, const core_detail::InvokeKey* key) {
  // A null key matches everything; otherwise either the name or the method is enough. An empty
  // name never matches by name.
  return key == nullptr || (!key->name.empty() && s.name == key->name) || (key->method && s.method == key->method);
}

void Scheduler::CancelInvoke(const Component& owner, const core_detail::InvokeKey* key) {
  if (owner.m_invokeCount == 0) return;
  for (std::uint32_t i = 1; i < m_invokes.size(); ++i) {
    InvokeSlot& s = m_invokes[i];
    if (!s.live || s.owner != owner.id() || !Matches(s, key)) continue;
    s.live = false;
    ++s.generation;
    if (Component* c = OwnerOf(s.owner)) --c->m_invokeCount;
    m_freeInvokes.push_back(i);
  }
}

bool Scheduler::IsInvoking(const Component& owner, const core_detail::InvokeKey* key) const {
  if (owner.m_invokeCount == 0) return false;
  for (std::uint32_t i = 1; i < m_invokes.size(); ++i) {
    const InvokeSlot& s = m_invokes[i];
    if (s.live && s.owner == owner.id() && Matches(s, key)) return true;
  }
  return false;
}

std::size_t Scheduler::pendingInvokes() const {
  // The heap size would not do: it also holds routine waits and cancelled calls.
  return static_cast<std::size_t>(
      std::count_if(m_invokes.begin(), m_invokes.end(), [](const InvokeSlot& s) { return s.live; }));
}

void Scheduler::RunInvoke(std::uint32_t slot) {
  InvokeSlot& s = m_invokes[slot];
  Component* owner = OwnerOf(s.owner);
  // Everything needed is moved out and the slot freed before the call, which may schedule again
  // into this same slot. For the same reason the owner's count drops first, so IsInvoking no
  // longer sees this call from inside it.
  const std::string name = std::move(s.name);
  const core_detail::InvokeMethod direct = std::exchange(s.method, {});
  s.live = false;
  ++s.generation;
  m_freeInvokes.push_back(slot);
  if (!owner) return;
  --owner->m_invokeCount;
  if (direct) {
    // The call may destroy its owner; looking the id up again then gives null instead of a
    // dangling pointer.
    const ObjectId ownerId = owner->id();
    try {
      direct.Call(*owner);  // checked to be of the method's class when it was scheduled
    } catch (const StaleRefError& error) {
      ReportStaleReach(OwnerOf(ownerId), "Invoke " + (name.empty() ? std::string("method") : name), error);
    }
    return;
  }
  if (const auto* method = owner->FindInvokable(name)) {
    const std::function<void()> call = *method;  // the call may unregister or destroy the owner
    const ObjectId ownerId = owner->id();
    try {
      call();
    } catch (const StaleRefError& error) {
      ReportStaleReach(OwnerOf(ownerId), "Invoke " + name, error);
    }
  } else {
    Log("Invoke: no method named " + name + " on " + owner->gameObject().name());
  }
}

// --- the due queue ---

void Scheduler::Push(const DueItem& item) {
  m_heap.push_back(item);
  std::push_heap(m_heap.begin(), m_heap.end(), Later{});
}

void Scheduler::RunDue(double now, std::uint64_t frame) {
  // Set first, so waits begun by the code run below count from this time and frame.
  SetClock(now, frame);
  m_deferred.clear();
  while (!m_heap.empty() && m_heap.front().due <= now + kDueTolerance) {
    std::pop_heap(m_heap.begin(), m_heap.end(), Later{});
    const DueItem item = m_heap.back();
    m_heap.pop_back();
    if (item.minFrame > frame) {
      // Held aside until the loop ends; pushed straight back, a zero wait would be popped again
      // without end.
      m_deferred.push_back(item);  // scheduled this frame: never due before the next
      continue;
    }
    if (item.isInvoke) {
      if (m_invokes[item.slot].live && m_invokes[item.slot].generation == item.token) RunInvoke(item.slot);
    } else {
      RoutineSlot& s = m_routines[item.slot];
      if (s.handle && s.waitToken == item.token && !s.running) Resume(item.slot);
    }
  }
  for (const DueItem& item : m_deferred) Push(item);
}

void Scheduler::Clear() {
  for (std::uint32_t i = 1; i < m_routines.size(); ++i) {
    RoutineSlot& s = m_routines[i];
    if (!s.handle) continue;
    // Cleared so that Finish does not resume routines that are about to be ended too.
    s.waiters.clear();
    if (s.running) {
      // A frame on the stack cannot be destroyed; Resume finishes it once control returns.
      s.stopRequested = true;
      continue;
    }
    Finish(i);
  }
  for (std::uint32_t i = 1; i < m_invokes.size(); ++i) {
    InvokeSlot& s = m_invokes[i];
    if (!s.live) continue;
    s.live = false;
    ++s.generation;
    if (Component* c = OwnerOf(s.owner)) --c->m_invokeCount;
    m_freeInvokes.push_back(i);
  }
  m_heap.clear();
}

// --- awaitables ---

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to sort it by type; either way the body is over and Resume finishes the
    // routine.
    throw;
  } catch (const StaleRefError& error) {
    g_routineStale = error;
  } catch (...) {
    Log("A routine threw an exception; it has been stopped");
  }
}

bool RoutineHandle::IsRunning() const { return Scheduler::Current().IsRunning(*this); }

void RoutineHandle::await_suspend(std::coroutine_handle<> awaiting) const {
  Scheduler::Current().WaitFor(awaiting, *this);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  Scheduler::Current().WaitSeconds(h, DecimalSeconds(seconds));
}

// A zero wait is enough, since WaitSeconds never lets an item run in the frame that pushed it.
void NextFrame::await_suspend(std::coroutine_handle<> h) const { Scheduler::Current().WaitSeconds(h, 0.0); }

}  // namespace engine
