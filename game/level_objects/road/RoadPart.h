#pragma once
#include <memory>

#include "engine/spline/RoadSpline.h"
#include "game/base/Container.h"
#include "game/base/LevelObject.h"

namespace game {

// One piece of a level's road; its spline joins the level's road on creation.
class RoadPart : public LevelObject {
 public:
  RoadPart() { type = Type::RoadPart; }
  std::shared_ptr<const engine::RoadSpline> spline;  // cached references

  void Awake() override;
};

class RoadPartContainer : public TypedContainer<RoadPartContainer> {
 public:
  static constexpr const char* kSceneObjectName = "RoadPartContainer";
};

}  // namespace game
