#pragma once
#include <cstdint>
#include <deque>

#include "engine/core/Scene.h"
#include "game/base/Accessor.h"

namespace game {

// A stock of inactive copies of one template, handed out first in, first out.
// Copies are made in whole batches (the first fill and every refill).
class M_Pool : public Manager<M_Pool> {
 public:
  static constexpr const char* kSceneObjectName = "M_Pool";

  engine::Template<engine::GameObject> objectPrefab;  // may be empty: then nothing is made
  std::int32_t poolSize = 100;  // a refill tops the stock up to this; most idle copies kept
  // Idle copies, inactive under the pool, front handed out first.
  std::deque<engine::Ref<engine::GameObject>> pooledObjects;

  void Start() override { RefreshPoolOfObjects(poolSize); }

  // An active copy from the front of the stock, or nullptr when the pool has
  // no template and nothing in stock.
  engine::GameObject* GetObject();
  // Takes any object back, or destroys it at once when the stock is full.
  void RecycleObjectToPool(engine::GameObject* recycledObject);
  // Tops the stock up to `amount` idle copies.
  void RefreshPoolOfObjects(std::int32_t amount);
  void RefreshPoolOfObjects() { RefreshPoolOfObjects(poolSize); }

  std::int32_t stockSize() const { return static_cast<std::int32_t>(pooledObjects.size()); }

 private:
  void Stow(engine::GameObject& object);
  void DropDeadCopies();
};

}  // namespace game
