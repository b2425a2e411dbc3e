/*
 * Maps a road part's kind to the word level files use for it and to the formula for its nominal
 * length.
 */
#include "content/levels/LevelDescription.h"

#include "engine/core/Math.h"

namespace content {

std::string_view RoadPartKindName(RoadPartKind kind) {
  switch (kind) {
    case RoadPartKind::Straight:
      return "straight";
    case RoadPartKind::Left:
      return "left";
    case RoadPartKind::Right:
      return "right";
    case RoadPartKind::Hill:
      return "hill";
    case RoadPartKind::Stairs:
      return "stairs";
  }
  return "unknown";
}

float NominalLength(const RoadPartDescription& part) {
  switch (part.kind) {
    case RoadPartKind::Straight:
    case RoadPartKind::Hill:
      return part.length;
    case RoadPartKind::Left:
    case RoadPartKind::Right:
      // The angle is in degrees, so it is turned into radians first: radius 10 and angle 90 give
      // about 15.7 m.
      return part.radius * part.angle * engine::kDeg2Rad;
    case RoadPartKind::Stairs:
      return static_cast<float>(part.steps) * part.stepDepth;
  }
  return 0;
}

}  // namespace content
