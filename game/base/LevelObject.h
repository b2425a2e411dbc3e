#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

// The base of every placeable object of a level. On creation it registers in
// the container of its kind, which becomes its parent.
class LevelObject : public engine::Component {
 public:
  // The kinds that have a container, by fixed values (they are stored and
  // tested). A kind of the level files whose objects register in no
  // container has no Type.
  enum class Type : std::int32_t {
    None = 0,
    Example = 1,
    Blocker = 2,
    BlockerHolder = 3,
    RoadPart = 4,
    CollectableLink = 5,
    Gong = 6,
  };
  static std::string TypeName(Type type);

  Type type = Type::None;  // set on each object by its template

  // The plain creation step: listed in and parented under its container.
  void Awake() override { AwakeWithFlags(true, false); }
  // The creation step with flags, for kinds that register differently.
  void AwakeWithFlags(bool setToParent, bool positionToZero) { SetToParent(setToParent, positionToZero); }

 private:
  void SetToParent(bool setToParent, bool positionToZero);
};

}  // namespace game
