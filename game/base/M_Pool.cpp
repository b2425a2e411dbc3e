/*
 * Lends out idle copies and takes them back, dropping dead references before the stock is counted
 * or read. A taken copy stays parented under the pool until the caller moves it.
 */
#include "game/base/M_Pool.h"

#include <algorithm>

namespace game {

void M_Pool::DropDeadCopies() {
  // A copy destroyed by someone else while in stock cannot be handed out.
  std::erase_if(pooledObjects, [](const engine::Ref<engine::GameObject>& o) { return o == nullptr; });
}

void M_Pool::Stow(engine::GameObject& object) {
  object.transform().SetParent(&transform(), true);
  object.transform().SetLocalPosition({0, 0, 0});
  object.SetActive(false);
  pooledObjects.emplace_back(&object);
}

void M_Pool::RefreshPoolOfObjects(std::int32_t amount) {
  DropDeadCopies();
  if (!objectPrefab || stockSize() >= amount) return;
  // Fixed before the loop, so a copy that cannot be made leaves the stock short and does not loop
  // forever; 30 idle of 100 asks for 70.
  const std::int32_t missing = amount - stockSize();
  for (std::int32_t i = 0; i < missing; ++i) {
    engine::GameObject* copy = engine::Instantiate(objectPrefab, &transform());
    if (copy) Stow(*copy);
  }
}

engine::GameObject* M_Pool::GetObject() {
  DropDeadCopies();
  if (pooledObjects.empty()) RefreshPoolOfObjects(poolSize);
  if (pooledObjects.empty()) return nullptr;
  engine::GameObject* taken = pooledObjects.front().Get();
  pooledObjects.pop_front();
  if (pooledObjects.empty()) RefreshPoolOfObjects(poolSize);  // the next request finds a full stock
  taken->SetActive(true);
  return taken;
}

void M_Pool::RecycleObjectToPool(engine::GameObject* recycledObject) {
  if (!recycledObject || !recycledObject->IsAlive()) return;
  DropDeadCopies();
  // Dead entries were dropped above, so they cannot fill the stock and cost a live object its
  // place.
  if (stockSize() >= poolSize) {
    engine::DestroyImmediate(recycledObject);
    return;
  }
  Stow(*recycledObject);
}

}  // namespace game
