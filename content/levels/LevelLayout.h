#pragma once
// Everything a level places, in world space, ready to be instantiated: the
// road (its parts and splines), the stair steps and the finish line it lays
// itself, and the level's own objects. Every placement names a kind
// registered in ObjectKinds.h, so whoever builds the level picks a template
// by kind and reads the kind's fields.
#include <cstddef>
#include <string>
#include <vector>

#include "content/levels/LevelDescription.h"
#include "content/levels/ObjectFields.h"
#include "content/levels/RoadLayout.h"

namespace content {

struct ObjectPlacement {
  std::string kind;
  float distance = 0;    // nominal metres along the road
  float offset = 0;      // metres right of the road's middle
  std::size_t part = 0;  // the road part it stands on
  engine::Vector3 position{0, 0, 0};
  engine::Quaternion rotation{1, 0, 0, 0};
  ObjectFields fields;
};

struct LevelLayout {
  RoadLayout road;
  // Kind "stair", in road order. Position: the middle of the step's top face
  // (a link above that height passes the step); fields step and size.
  std::vector<ObjectPlacement> steps;
  // Kind "finish", across the road at its distance; field width.
  ObjectPlacement finish;
  // The level's own objects, in file order.
  std::vector<ObjectPlacement> objects;
};

// The level must have passed the loader's checks.
LevelLayout LayOutLevel(const LevelDescription& level);

}  // namespace content
