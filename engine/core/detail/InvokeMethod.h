#pragma once
// Internal to the core: a method of a component class, by member pointer,
// kept without allocating, so that a pending delayed call can hold it, call
// it and compare it with another.
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/core/MemberFunction.h"

namespace engine {

class Component;

namespace core_detail {

class InvokeMethod {
 public:
  InvokeMethod() = default;

  // The pointer must name a method taking no parameters of a class derived
  // from Component, and the component it is later called on must be of that class.
  template <typename M>
  static InvokeMethod Of(M method) {
    static_assert(sizeof(M) <= sizeof(Storage), "member pointers of this class do not fit");
    InvokeMethod m;
    m.m_ops = &kOps<M>;
    std::memcpy(m.m_storage.bytes, &method, sizeof(M));
    return m;
  }

  explicit operator bool() const { return m_ops != nullptr; }
  void Call(Component& owner) const { m_ops->call(owner, m_storage); }
  // Same class (as written in the pointer's type) and same method.
  bool operator==(const InvokeMethod& other) const {
    return m_ops == other.m_ops && (m_ops == nullptr || m_ops->equal(m_storage, other.m_storage));
  }

 private:
  struct Storage {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
  };
  struct Ops {
    void (*call)(Component&, const Storage&);
    bool (*equal)(const Storage&, const Storage&);
  };

  template <typename M>
  static M Load(const Storage& s) {
    M method;
    std::memcpy(&method, s.bytes, sizeof(M));
    return method;
  }
  template <typename M>
  static void CallAs(Component& owner, const Storage& s) {
    using C = typename MemberFunction<M>::Class;
    std::invoke(Load<M>(s), static_cast<C&>(owner));
  }
  template <typename M>
  static bool Equal(const Storage& a, const Storage& b) {
    return Load<M>(a) == Load<M>(b);
  }
  // One table per pointer type: its address tells the types apart.
  template <typename M>
  static constexpr Ops kOps = {&CallAs<M>, &Equal<M>};

  const Ops* m_ops = nullptr;
  Storage m_storage;
};

// What CancelInvoke and IsInvoking look for: pending calls of this name, or
// of this method (either may be empty).
struct InvokeKey {
  std::string_view name;
  InvokeMethod method;
};

}  // namespace core_detail
}  // namespace engine
