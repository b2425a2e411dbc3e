#pragma once
// The shared toolbox of small helpers: no part of the game calls it yet;
// it is kept, with its tests, for the parts that will.
#include <type_traits>
#include <vector>

namespace game {

// An enumeration used with GetFlags lists its declared values, in ascending
// order, by specialising this:
//   template <> struct EnumValues<MyFlags> { static constexpr MyFlags values[] = {...}; };
template <typename E>
struct EnumValues;

struct EnumExtensions {
  // Every declared value whose bits are all set in `value`; a member equal
  // to 0 is always included.
  template <typename E>
  static std::vector<E> GetFlags(E value) {
    using U = std::underlying_type_t<E>;
    std::vector<E> out;
    for (E flag : EnumValues<E>::values)
      if ((static_cast<U>(value) & static_cast<U>(flag)) == static_cast<U>(flag)) out.push_back(flag);
    return out;
  }
};

}  // namespace game
