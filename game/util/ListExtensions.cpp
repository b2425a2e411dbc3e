/*
 * Shuffles, compares and samples integer lists without changing them; the membership checks scan
 * linearly, so their cost grows with the product of both lengths.
 */
#include "game/util/ListExtensions.h"

#include <algorithm>
#include <numeric>

#include "engine/time/Random.h"

namespace game {

std::vector<std::int32_t> ListExtensions::Shuffle(const std::vector<std::int32_t>& list) {
  std::vector<float> keys(list.size());
  for (float& k : keys) k = engine::Random::Range(0.0f, 1.0f);
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions instead of values, so each key stays tied to its element: keys 0.7, 0.1, 0.4
  // give the order 1, 2, 0, and {5, 6, 7} comes out as {6, 7, 5}.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::int32_t> out;
  out.reserve(list.size());
  for (std::size_t i : order) out.push_back(list[i]);
  return out;
}

bool ListExtensions::GetContainsAny(const std::vector<std::int32_t>& list,
                                    const std::vector<std::int32_t>& elementsToCheck) {
  for (std::int32_t e : elementsToCheck)
    if (std::find(list.begin(), list.end(), e) != list.end()) return true;
  return false;
}

std::vector<std::int32_t> ListExtensions::GetIntersectionList(const std::vector<std::int32_t>& list,
                                                              const std::vector<std::int32_t>& elementsToCheck) {
  std::vector<std::int32_t> out;
  for (std::int32_t e : list)
    if (std::find(elementsToCheck.begin(), elementsToCheck.end(), e) != elementsToCheck.end()) out.push_back(e);
  return out;
}

std::int32_t ListExtensions::PickRandom(const std::vector<std::int32_t>& list) {
  // An empty list has no index to draw; a returned 0 can also be a real element, so callers that
  // care must check for emptiness themselves.
  if (list.empty()) return 0;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace game
