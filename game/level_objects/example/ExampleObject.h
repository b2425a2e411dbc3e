#pragma once
#include "game/base/Container.h"
#include "game/base/LevelObject.h"

namespace game {

// The example kind of level object: a plain box that only registers.
class ExampleObject : public LevelObject {};

// Found under its historical object name.
class ExampleContainer : public TypedContainer<ExampleContainer> {
 public:
  static constexpr const char* kSceneObjectName = "ObstacleContainer";
};

}  // namespace game
