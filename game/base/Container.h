#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/base/Accessor.h"
#include "game/base/LevelObject.h"

namespace game {

// Lists the level objects of one kind and is their parent in the scene.
class Container : public engine::Component {
 public:
  LevelObject::Type type = LevelObject::Type::None;  // set by the template
  // In registration order, each at most once. Only grows: objects destroyed
  // with their level stay listed (their handles read empty).
  std::vector<engine::Ref<LevelObject>> objects;

  // Creation step: registers in M_Container.
  void Awake() override;

  void AddToObjects(LevelObject& levelObject, bool setToParent, bool positionToZero);
  void RemoveFromObjects(LevelObject& levelObject);
  bool Contains(const LevelObject& levelObject) const;
};

// The typed containers: a container that is a manager of its kind. Each
// registers first (Container::Awake), then stores itself. Each kind of level
// object declares its own beside its class, in the kind's folder.
template <typename Self>
using TypedContainer = Manager<Self, MissingInstance::Log, Container>;

}  // namespace game
