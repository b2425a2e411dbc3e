#include "game/level_objects/road/RoadPart.h"

#include "game/base/M_Level.h"

namespace game {

// Road parts are created in running order, so appending builds the road.
void RoadPart::Awake() {
  LevelObject::Awake();
  if (Level* level = LevelInPlay(); level && spline) level->splines.push_back(spline);
}

}  // namespace game
