#pragma once
// Every engine object (game objects, components, materials) has an id in one
// table. An id carries the slot's generation, so the id of a destroyed object
// no longer resolves: a Ref to it reads empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Assert.h"

namespace engine {

// Index 0 is never handed out, so a zero id means "no object".
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return m_id; }
  // False once the object has been destroyed (its handles read empty).
  bool IsAlive() const;

 protected:
  friend class Scene;
  // Releases the id early: handles read empty from here on, although the C++
  // object still exists until its owner deletes it.
  void ReleaseId();

 private:
  ObjectId m_id;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The id table, inline-readable: resolving a handle is on every hot path.
extern ObjectSlot* g_objectSlots;
extern std::uint32_t g_objectSlotCount;
}  // namespace detail

// The live object behind an id, or nullptr.
inline Object* ResolveObject(ObjectId id) {
  if (id.index == 0 || id.index >= detail::g_objectSlotCount) return nullptr;
  const detail::ObjectSlot& slot = detail::g_objectSlots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}
// Number of live objects (for tests and leak checks).
std::size_t LiveObjectCount();

// Thrown by a Ref reached through while it reads empty. Every callback
// boundary of the engine (lifecycle, contacts, routines, delayed calls,
// tweens, UI events) catches it, logs one line and abandons that callback;
// outside any callback it propagates to the caller.
class StaleRefError : public std::logic_error {
 public:
  // `handleType` reads like "Ref<LinkContainer>"; `stale` tells a handle whose
  // object was destroyed from one that never had an object.
  StaleRefError(std::string handleType, bool stale);
  const std::string& handleType() const { return m_handleType; }
  bool stale() const { return m_stale; }

 private:
  std::string m_handleType;
  bool m_stale;
};

class Component;

// The line a callback boundary logs for a caught StaleRefError:
//   Stale handle: Player on "Player_1" in Update reached through a stale
//   Ref<LinkContainer>; the callback was abandoned
// `who` is the component called (or the tween's target object), `callback`
// the callback's name ("Update", "routine", "Invoke HandOpen").
void ReportStaleReach(const Object* who, std::string_view callback, const StaleRefError& error);

// Runs one callback behind that boundary; false if it was abandoned. The try
// costs nothing unless something throws.
template <typename F>
bool CallGuarded(const Object* who, const char* callback, F&& call) {
  try {
    call();
    return true;
  } catch (const StaleRefError& error) {
    ReportStaleReach(who, callback, error);
    return false;
  }
}

namespace detail {
// The compiler's spelling of T, read from the signature (works for incomplete
// types, costs nothing until a throw).
template <typename T>
constexpr const char* SignatureNaming() {
  return __PRETTY_FUNCTION__;
}
// Out of line and cold, so reaching through a live handle stays a load and a compare.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowStaleRef(const char* signature, bool stale);
}  // namespace detail

// A weak handle. Comparing with nullptr is the liveness test; reaching through
// an empty handle throws StaleRefError (see above).
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_ptr(object), m_id(object ? object->id() : ObjectId{}) {}
  Ref(T& object) : Ref(&object) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (m_id && ResolveObject(m_id)) ? m_ptr : nullptr; }
  T* operator->() const {
    T* p = Get();
    if (p == nullptr) [[unlikely]]
      detail::ThrowStaleRef(detail::SignatureNaming<T>(), static_cast<bool>(m_id));
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId id() const { return m_id; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  // Two handles are equal when they name the same live object, or are both empty.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* m_ptr = nullptr;
  ObjectId m_id{};
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& r) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t(r.id().index) << 32) | r.id().generation);
  }
};
