#pragma once
// The enabled-and-active instances of one component type, in the order they
// were enabled. Each drawable component joins in OnEnable and leaves in
// OnDisable (and in its destructor, to be safe), so the draw walks only what
// can be seen: an inactive object never joins, whatever the scene's size.
//
// The list holds raw pointers only between those two calls, which the scene
// always pairs (destruction runs OnDisable first).
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() { return Storage(); }
  static void Add(T* item) {
    std::vector<T*>& items = Storage();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  // Keeps the order of the others: it decides draw order among equals.
  static void Remove(T* item) { std::erase(Storage(), item); }

 private:
  static std::vector<T*>& Storage() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
