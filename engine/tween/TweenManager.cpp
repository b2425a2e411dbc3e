#include "engine/tween/TweenManager.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Refuse.h"
#include "engine/tween/detail/TweenSlot.h"

namespace engine {

using tween_detail::AnyChannel;
using tween_detail::Arith;
using tween_detail::Channel;
using tween_detail::Slot;
using tween_detail::SlotState;

namespace {

TweenManager* g_current = nullptr;

// Serial n names registry entry n - 1; entries of destroyed managers stay
// null, so their handles find no manager instead of a dangling one.
std::vector<TweenManager*>& Registry() {
  static std::vector<TweenManager*> registry;
  return registry;
}

float WrapDelta180(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

Vector3 ShortestEulerEnd(const Vector3& start, const Vector3& end) {
  return start + Vector3(WrapDelta180(end.x - start.x), WrapDelta180(end.y - start.y), WrapDelta180(end.z - start.z));
}

struct TweenManager::Options {
  bool relative = false;
  bool blendable = false;
  bool shortestEuler = false;
};

namespace {

// Slots in fixed chunks, so that they never move: a callback running from a
// slot may create tweens (growing the pool) without pulling its own storage
// away. Chunks keep neighbouring slots together in memory for the advance.
class SlotStore {
 public:
  Slot& operator[](std::size_t i) { return m_chunks[i / kChunk][i % kChunk]; }
  std::size_t size() const { return m_size; }
  void emplace_back() {
    if (m_size == m_chunks.size() * kChunk) m_chunks.push_back(std::make_unique<Slot[]>(kChunk));
    ++m_size;
  }

 private:
  static constexpr std::size_t kChunk = 64;
  std::vector<std::unique_ptr<Slot[]>> m_chunks;
  std::size_t m_size = 0;
};

}  // namespace

struct TweenManager::Pool {
  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  SlotStore slots;
  std::vector<std::uint32_t> freeList;
  std::vector<Entry> order;  // creation order; stale entries dropped after each advance
  std::size_t alive = 0;
  int depth = 0;  // > 0 while a callback runs from inside the manager

  Slot* Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots.size()) return nullptr;
    Slot& s = slots[index];
    return (s.generation == generation && s.state == SlotState::Alive) ? &s : nullptr;
  }

  std::uint32_t Acquire() {
    if (!freeList.empty()) {
      const std::uint32_t index = freeList.back();
      freeList.pop_back();
      return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
  }

  // Drops the tween's callbacks and curve and puts the slot up for reuse.
  void Recycle(std::uint32_t index) {
    Slot& s = slots[index];
    const std::uint32_t next = s.generation + 1;
    s = Slot{};
    s.generation = next;
    freeList.push_back(index);
  }

  // The tween stops counting as active at once; its slot is recycled now, or
  // once no callback is running (a callback may be running from it).
  void Retire(std::uint32_t index) {
    Slot& s = slots[index];
    if (s.state != SlotState::Alive) return;
    s.state = SlotState::Dead;
    --alive;
    if (depth == 0) Recycle(index);
  }

  // A handle's live slot. A tween whose target has gone is killed on the
  // spot, so no handle ever sees it as active.
  Slot* Live(std::uint32_t index, std::uint32_t generation) {
    Slot* s = Find(index, generation);
    if (s != nullptr && s->target && ResolveObject(s->target) == nullptr) {
      Retire(index);
      return nullptr;
    }
    return s;
  }

  // Recycles dead slots and forgets stale entries, keeping creation order.
  void Compact() {
    std::size_t kept = 0;
    for (const Entry& e : order) {
      Slot& s = slots[e.index];
      if (s.generation != e.generation) continue;
      if (s.state == SlotState::Dead) {
        Recycle(e.index);
        continue;
      }
      order[kept++] = e;
    }
    order.resize(kept);
  }
};

namespace {

// Reads the start value and works out the change the tween will make.
template <typename T>
void Begin(Slot& s, Channel<T>& ch) {
  using A = Arith<T>;
  ch.start = ch.get();
  if (s.relative) {
    ch.change = A::AsDelta(ch.given);
    ch.end = A::Add(ch.start, ch.change);
    return;
  }
  ch.end = ch.given;
  if constexpr (std::is_same_v<T, Vector3>) {
    if (s.shortestEuler) {
      ch.change = ShortestEulerEnd(ch.start, ch.given) - ch.start;
      return;
    }
  }
  ch.change = A::Sub(ch.end, ch.start);
}

// Writes the value at eased progress f; `last` marks the completing write.
template <typename T>
void Write(const Slot& s, Channel<T>& ch, float f, bool last) {
  using A = Arith<T>;
  // Eases end exactly on 1; a curve may end elsewhere and is then honoured.
  const bool exactEnd = last && f == 1.0f;
  if (s.blendable) {
    const typename A::Delta offset = exactEnd ? ch.change : A::Offset(ch.change, f, s.snapping);
    const typename A::Delta increment = offset - ch.applied;
    ch.applied = offset;
    ch.set(A::Add(ch.get(), increment));
    return;
  }
  ch.set(exactEnd ? ch.end : A::Lerp(ch.start, ch.change, f, last ? false : s.snapping));
}

}  // namespace

TweenManager::TweenManager() : m_pool(std::make_unique<Pool>()) {
  Registry().push_back(this);
  m_serial = static_cast<std::uint32_t>(Registry().size());
}

TweenManager::~TweenManager() {
  Registry()[m_serial - 1] = nullptr;
  if (g_current == this) g_current = nullptr;
}

void TweenManager::SetCurrent(TweenManager* manager) { g_current = manager; }

TweenManager* TweenManager::Current() { return g_current; }

TweenManager* TweenManager::FromSerial(std::uint32_t serial) {
  const std::vector<TweenManager*>& registry = Registry();
  return (serial == 0 || serial > registry.size()) ? nullptr : registry[serial - 1];
}

template <TweenValue T>
Tween TweenManager::Create(TweenGetter<T>&& getter, TweenSetter<T>&& setter, T given, float duration,
                           const Options& options) {
  if (!getter || !setter) {
    Log("Tween: getter or setter missing; no tween created");
    return {};
  }
  if (!Arith<T>::IsFinite(given)) {
    if constexpr (std::is_same_v<T, Color>) {
      Refuse("Tween.endValue", "", RefusedValue(given.ToVector()), "finite components", "no tween created");
    } else {
      Refuse("Tween.endValue", "", RefusedValue(given), "finite components", "no tween created");
    }
    return {};
  }
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    Refuse("Tween.duration", "", RefusedValue(duration), "a finite number >= 0", "using 0");
    duration = 0.0f;
  }
  Pool& pool = *m_pool;
  const std::uint32_t index = pool.Acquire();
  Slot& s = pool.slots[index];
  s.state = SlotState::Alive;
  s.duration = duration;
  s.relative = options.relative;
  s.blendable = options.blendable;
  s.shortestEuler = options.shortestEuler;
  Channel<T> channel;
  channel.get = std::move(getter);
  channel.set = std::move(setter);
  channel.given = given;
  s.channel = std::move(channel);
  pool.order.push_back({index, s.generation});
  ++pool.alive;
  return Tween(m_serial, index, s.generation);
}

template <TweenValue T>
Tween TweenManager::To(TweenGetter<T> getter, TweenSetter<T> setter, T endValue, float duration) {
  return Create<T>(std::move(getter), std::move(setter), endValue, duration, Options{});
}

template <TweenValue T>
Tween TweenManager::BlendableBy(TweenGetter<T> getter, TweenSetter<T> setter, T change, float duration) {
  return Create<T>(std::move(getter), std::move(setter), change, duration, Options{.relative = true, .blendable = true});
}

Tween TweenManager::EulerTo(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 endDegrees,
                            float duration) {
  return Create<Vector3>(std::move(getter), std::move(setter), endDegrees, duration, Options{.shortestEuler = true});
}

Tween TweenManager::EulerBy(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 byDegrees,
                            float duration) {
  return Create<Vector3>(std::move(getter), std::move(setter), byDegrees, duration, Options{.relative = true});
}

#define SWAYSTACK_TWEEN_VALUE(T)                                                                             \
  template Tween TweenManager::To<T>(TweenGetter<T>, TweenSetter<T>, T, float);                             \
  template Tween TweenManager::BlendableBy<T>(TweenGetter<T>, TweenSetter<T>, T, float);
SWAYSTACK_TWEEN_VALUE(int)
SWAYSTACK_TWEEN_VALUE(float)
SWAYSTACK_TWEEN_VALUE(Vector2)
SWAYSTACK_TWEEN_VALUE(Vector3)
SWAYSTACK_TWEEN_VALUE(Color)
#undef SWAYSTACK_TWEEN_VALUE

namespace {

// Runs a tween's completion: the exact end value, then discard, then the
// callback (moved out first, so it may kill or restart anything, its own
// tween included).
template <typename Retire>
void CompleteSlot(Slot& s, std::uint32_t generation, Retire&& retire) {
  std::visit([&](auto& ch) { Write(s, ch, s.EaseAt(1.0f), true); }, s.channel);
  if (s.generation != generation || s.state != SlotState::Alive) return;  // its setter killed it
  std::function<void()> callback = std::move(s.onComplete);
  s.onComplete = nullptr;
  const ObjectId target = s.target;
  retire();
  if (callback) CallGuarded(ResolveObject(target), "tween complete", callback);
}

// A getter or setter that reaches through a stale handle cannot move its
// value any more: the tween is killed with one line.
template <typename Retire>
void AbandonSlot(const Slot& s, const StaleRefError& error, Retire&& retire) {
  ReportStaleReach(ResolveObject(s.target), "tween getter or setter", error);
  retire();
}

}  // namespace

// Frame times arrive as floats (0.005f is 0.00499999989 s), so twenty of them
// fall just short of a 0.1 s tween; a microsecond of slack lets a tween end on
// the frame a player would count to, far below one frame's length.
constexpr double kTimeTolerance = 1e-6;

void TweenManager::Advance(float scaledDt) {
  Pool& pool = *m_pool;
  ENGINE_ASSERT(pool.depth == 0, "TweenManager::Advance called from inside a tween callback");
  double dt = scaledDt;
  if (!(dt >= 0.0) || !std::isfinite(dt)) {
    Refuse("TweenManager.Advance", "", RefusedValue(dt), "a finite time >= 0", "using 0");
    dt = 0.0;
  }
  ++pool.depth;
  // Entries appended by callbacks lie beyond `count` and wait for the next advance.
  const std::size_t count = pool.order.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Pool::Entry e = pool.order[i];
    Slot* s = pool.Find(e.index, e.generation);
    if (s == nullptr) continue;
    if (s->target && ResolveObject(s->target) == nullptr) {
      pool.Retire(e.index);
      continue;
    }
    if (s->paused) continue;
    try {
      double step = dt;
      if (!s->started) {
        s->delayLeft -= step;
        if (s->delayLeft > kTimeTolerance) continue;
        step = -s->delayLeft;  // time left over once the delay ran out
        s->delayLeft = 0.0;
        s->started = true;
        std::visit([&](auto& ch) { Begin(*s, ch); }, s->channel);
        if (pool.Find(e.index, e.generation) == nullptr) continue;  // its getter killed it
      }
      s->elapsed += step;
      if (s->elapsed + kTimeTolerance >= s->duration) {
        CompleteSlot(*s, e.generation, [&] { pool.Retire(e.index); });
      } else {
        const float f = s->EaseAt(static_cast<float>(s->elapsed / s->duration));
        std::visit([&](auto& ch) { Write(*s, ch, f, false); }, s->channel);
      }
    } catch (const StaleRefError& error) {
      if (Slot* live = pool.Find(e.index, e.generation)) AbandonSlot(*live, error, [&] { pool.Retire(e.index); });
    }
  }
  --pool.depth;
  pool.Compact();
}

void TweenManager::KillAll() {
  Pool& pool = *m_pool;
  for (std::uint32_t i = 0; i < pool.slots.size(); ++i) pool.Retire(i);
  if (pool.depth == 0) pool.order.clear();
}

std::size_t TweenManager::ActiveCount() const { return m_pool->alive; }

std::size_t TweenManager::PoolSize() const { return m_pool->slots.size(); }

// --- Handle operations -------------------------------------------------------

#define SWAYSTACK_LIVE_SLOT(tween) m_pool->Live((tween).m_index, (tween).m_generation)

void TweenManager::SetEase(const Tween& tween, Ease ease) {
  if (Slot* s = SWAYSTACK_LIVE_SLOT(tween)) {
    s->ease = ease;
    s->useCurve = false;
  }
}

void TweenManager::SetEase(const Tween& tween, const Curve& curve) {
  if (Slot* s = SWAYSTACK_LIVE_SLOT(tween)) {
    s->curve = curve;
    s->useCurve = true;
  }
}

void TweenManager::SetDelay(const Tween& tween, float seconds) {
  Slot* s = SWAYSTACK_LIVE_SLOT(tween);
  if (s == nullptr) return;
  if (s->started) {
    Log("Tween: SetDelay after the delay has ended; ignored");
    return;
  }
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Refuse("Tween.SetDelay", "", RefusedValue(seconds), "a finite number >= 0", "using 0");
    seconds = 0.0f;
  }
  s->delayLeft = seconds;
}

void TweenManager::SetOnComplete(const Tween& tween, std::function<void()>&& callback) {
  if (Slot* s = SWAYSTACK_LIVE_SLOT(tween)) s->onComplete = std::move(callback);
}

void TweenManager::SetTarget(const Tween& tween, ObjectId target) {
  if (Slot* s = SWAYSTACK_LIVE_SLOT(tween)) s->target = target;
}

void TweenManager::SetRelative(const Tween& tween, bool relative) {
  Slot* s = SWAYSTACK_LIVE_SLOT(tween);
  if (s == nullptr) return;
  if (s->started) {
    Log("Tween: SetRelative after the delay has ended; ignored");
    return;
  }
  s->relative = relative;
}

void TweenManager::SetBlendable(const Tween& tween, bool blendable) {
  Slot* s = SWAYSTACK_LIVE_SLOT(tween);
  if (s == nullptr) return;
  if (s->started) {
    Log("Tween: SetBlendable after the delay has ended; ignored");
    return;
  }
  s->blendable = blendable;
}

void TweenManager::SetSnapping(const Tween& tween, bool snapping) {
  if (Slot* s = SWAYSTACK_LIVE_SLOT(tween)) s->snapping = snapping;
}

void TweenManager::SetPaused(const Tween& tween, bool paused) {
  if (Slot* s = SWAYSTACK_LIVE_SLOT(tween)) s->paused = paused;
}

void TweenManager::Kill(const Tween& tween, bool complete) {
  Pool& pool = *m_pool;
  Slot* s = SWAYSTACK_LIVE_SLOT(tween);
  if (s == nullptr) return;
  if (!complete) {
    pool.Retire(tween.m_index);
    return;
  }
  ++pool.depth;
  try {
    if (!s->started) {
      s->started = true;
      std::visit([&](auto& ch) { Begin(*s, ch); }, s->channel);
    }
    if (pool.Find(tween.m_index, tween.m_generation) != nullptr) {
      CompleteSlot(*s, tween.m_generation, [&] { pool.Retire(tween.m_index); });
    }
  } catch (const StaleRefError& error) {
    if (Slot* live = pool.Find(tween.m_index, tween.m_generation))
      AbandonSlot(*live, error, [&] { pool.Retire(tween.m_index); });
  }
  --pool.depth;
  if (pool.depth == 0) {
    // Recycle what this completion retired; entries are dropped at the next advance.
    for (std::uint32_t i = 0; i < pool.slots.size(); ++i) {
      if (pool.slots[i].state == SlotState::Dead) pool.Recycle(i);
    }
  }
}

bool TweenManager::IsActive(const Tween& tween) { return SWAYSTACK_LIVE_SLOT(tween) != nullptr; }

bool TweenManager::IsPlaying(const Tween& tween) {
  const Slot* s = SWAYSTACK_LIVE_SLOT(tween);
  return s != nullptr && !s->paused;
}

#undef SWAYSTACK_LIVE_SLOT

}  // namespace engine
