#pragma once
// The shared toolbox of small helpers: no part of the game calls it yet;
// it is kept, with its tests, for the parts that will.
#include <cstdint>
#include <vector>

namespace game {

// Helpers over lists of integers. The random ones use the engine's shared generator.
struct ListExtensions {
  // The same elements in random order; the input is unchanged. Each element
  // draws a key in [0, 1] and a stable sort orders them, so tied keys keep
  // their input order.
  static std::vector<std::int32_t> Shuffle(const std::vector<std::int32_t>& list);
  // True when any element of elementsToCheck occurs in list (tried in order).
  static bool GetContainsAny(const std::vector<std::int32_t>& list,
                             const std::vector<std::int32_t>& elementsToCheck);
  // The elements of list that occur in elementsToCheck, in list's order, repeats kept.
  static std::vector<std::int32_t> GetIntersectionList(const std::vector<std::int32_t>& list,
                                                       const std::vector<std::int32_t>& elementsToCheck);
  // 0 for an empty list, else a uniformly drawn element.
  static std::int32_t PickRandom(const std::vector<std::int32_t>& list);
};

}  // namespace game
