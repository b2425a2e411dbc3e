#pragma once
// Every engine object (game objects, components, materials) has an id in one
// table. An id carries the slot's generation, so the id of a destroyed object
// no longer resolves: a Ref to it reads empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <functional>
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

// A weak handle. Comparing with nullptr is the liveness test; reaching through
// an empty handle is a programming error and trips an assert.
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
    ENGINE_ASSERT(p != nullptr, "reached through an empty or stale Ref");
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
