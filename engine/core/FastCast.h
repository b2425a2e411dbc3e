#pragma once
// dynamic_cast for the component lookups that run every frame (GetComponent,
// the interface's graphics, a collider's body, the pointer handlers). A
// failed dynamic_cast walks the class hierarchy comparing type names; this
// remembers, per dynamic type, whether the object is a T and where the T
// part lies, so each later cast of that type is one table lookup.
//
// The answer depends only on the object's dynamic type, which typeid reads
// from the object's virtual table; it is the same as dynamic_cast's for any
// object whose constructor has finished and whose destructor has not begun.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {
namespace fast_cast_detail {

inline constexpr std::ptrdiff_t kNotThisType = std::numeric_limits<std::ptrdiff_t>::min();

// An open-addressed table from a dynamic type to the offset of its T part.
class CastTable {
 public:
  // True and the offset when the type has been seen.
  bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
    if (m_slots.empty()) return false;
    for (std::size_t i = Hash(type);; i = (i + 1) & Mask()) {
      const Slot& s = m_slots[i];
      if (s.type == type) {
        offset = s.offset;
        return true;
      }
      if (s.type == nullptr) return false;
    }
  }

  void Add(const std::type_info* type, std::ptrdiff_t offset) {
    if ((m_used + 1) * 2 > m_slots.size()) Grow();
    Place(type, offset);
    ++m_used;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };

  std::size_t Mask() const { return m_slots.size() - 1; }
  std::size_t Hash(const std::type_info* type) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 7) & Mask();
  }
  void Place(const std::type_info* type, std::ptrdiff_t offset) {
    std::size_t i = Hash(type);
    while (m_slots[i].type != nullptr) i = (i + 1) & Mask();
    m_slots[i] = {type, offset};
  }
  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 32 : old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.type) Place(s.type, s.offset);
  }

  std::vector<Slot> m_slots;
  std::size_t m_used = 0;
};

}  // namespace fast_cast_detail

// dynamic_cast<T*>(object) for a polymorphic object (nullptr stays nullptr).
template <typename T, typename From>
T* FastCast(From* object) {
  static_assert(std::is_polymorphic_v<From>, "FastCast reads the dynamic type of a polymorphic object");
  if (object == nullptr) return nullptr;
  thread_local fast_cast_detail::CastTable table;
  const std::type_info* type = &typeid(*object);
  using Bytes = std::conditional_t<std::is_const_v<From>, const char, char>;
  Bytes* base = reinterpret_cast<Bytes*>(object);
  std::ptrdiff_t offset = 0;
  if (!table.Find(type, offset)) {
    T* cast = dynamic_cast<T*>(object);
    offset = cast ? reinterpret_cast<Bytes*>(cast) - base : fast_cast_detail::kNotThisType;
    table.Add(type, offset);
    return cast;
  }
  return offset == fast_cast_detail::kNotThisType ? nullptr : reinterpret_cast<T*>(base + offset);
}

}  // namespace engine
