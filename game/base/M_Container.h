#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "game/base/Accessor.h"
#include "game/base/Container.h"

namespace game {

// The registry of level-object kinds: for each kind its current container and
// its template.
class M_Container : public Manager<M_Container> {
 public:
  static constexpr const char* kSceneObjectName = "M_Container";

  struct ContainerTypeAndObject {
    LevelObject::Type type = LevelObject::Type::None;
    engine::Template<LevelObject> prefab;
    engine::Ref<Container> container;  // overwritten when a container of the kind is created
  };
  // Despite its name an ordered list, searched from the front: the first
  // entry of a kind is the one in use.
  std::vector<ContainerTypeAndObject> dictionary;

  void SetContainer(Container& container);
  // The container registered for the kind; empty when none lives.
  Container* GetContainer(LevelObject::Type type) const;
  // A new instance of the kind's template (no parent, the template's pose).
  LevelObject* GetPrefab(LevelObject::Type type) const;

 private:
  ContainerTypeAndObject* Entry(LevelObject::Type type);
  const ContainerTypeAndObject* Entry(LevelObject::Type type) const;
};

// A holder of containers that nothing fills; kept for the level's field.
class ContainerHolder : public engine::Component {
 public:
  Container* GetContainer(LevelObject::Type type) const;

 private:
  std::vector<engine::Ref<Container>> containers;
};

}  // namespace game
