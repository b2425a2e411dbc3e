/*
 * Keeps one entry per kind in use, found by a linear search, and serves containers and new
 * template instances from it. Containers come and go with the levels, so an entry's reference can
 * be empty while its template stays usable.
 */
#include "game/base/M_Container.h"

#include "engine/core/Log.h"

namespace game {

M_Container::ContainerTypeAndObject* M_Container::Entry(LevelObject::Type type) {
  for (auto& entry : dictionary)
    if (entry.type == type) return &entry;
  return nullptr;
}

const M_Container::ContainerTypeAndObject* M_Container::Entry(LevelObject::Type type) const {
  for (const auto& entry : dictionary)
    if (entry.type == type) return &entry;
  return nullptr;
}

void M_Container::SetContainer(Container& container) {
  // A kind without an entry is ignored; for a listed kind the latest container wins.
  if (ContainerTypeAndObject* entry = Entry(container.type)) entry->container = &container;
}

Container* M_Container::GetContainer(LevelObject::Type type) const {
  const ContainerTypeAndObject* entry = Entry(type);
  return entry ? entry->container.Get() : nullptr;
}

LevelObject* M_Container::GetPrefab(LevelObject::Type type) const {
  const ContainerTypeAndObject* entry = Entry(type);
  if (!entry || !entry->prefab) {
    engine::Log("No prefab found for Type: " + LevelObject::TypeName(type));
    return nullptr;
  }
  return engine::Instantiate(entry->prefab);
}

Container* ContainerHolder::GetContainer(LevelObject::Type type) const {
  for (const auto& c : containers)
    if (c && c->type == type) return c.Get();
  return nullptr;
}

}  // namespace game
