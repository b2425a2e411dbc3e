/*
 * Keeps a container's list of level objects free of duplicates and, on request, hangs each newly
 * added one under the container's transform.
 */
#include "game/base/Container.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/base/M_Container.h"

namespace game {

void Container::Awake() {
  if (M_Container* registry = M_Container::I()) registry->SetContainer(*this);
}

bool Container::Contains(const LevelObject& levelObject) const {
  return std::any_of(objects.begin(), objects.end(),
                     [&](const engine::Ref<LevelObject>& o) { return o.Get() == &levelObject; });
}

void Container::AddToObjects(LevelObject& levelObject, bool setToParent, bool positionToZero) {
  // An object already listed returns here, so a repeated call neither reparents nor moves it,
  // whatever the flags say.
  if (Contains(levelObject)) return;
  objects.emplace_back(&levelObject);
  if (!setToParent) return;
  engine::Transform& t = levelObject.transform();
  t.SetParent(&transform(), true);
  if (positionToZero) {
    // Read after SetParent, since local is relative to the new parent; only z is zeroed, so (2, 3,
    // 5) becomes (2, 3, 0).
    engine::Vector3 local = t.localPosition();
    local.z = 0.0f;
    t.SetLocalPosition(local);
  }
}

// Only unlists: the object keeps its parent, and an unlisted one changes nothing.
void Container::RemoveFromObjects(LevelObject& levelObject) {
  auto it = std::find_if(objects.begin(), objects.end(),
                         [&](const engine::Ref<LevelObject>& o) { return o.Get() == &levelObject; });
  if (it != objects.end()) objects.erase(it);
}

}  // namespace game
