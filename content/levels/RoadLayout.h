#pragma once
// Lays a level's road parts out in world space: one engine::RoadSpline per
// part, each starting where the one before it ended and heading the same
// way. The road starts at the origin heading +z (x right, y up, z forward).
//
// Knots are taken from each part's exact shape, with the exact direction of
// travel fixed at every knot, so parts meet without a kink and the spline
// stays on the shape (a curve's knots are at most 10 degrees apart, which
// keeps a radius-10 turn within a millimetre of its circle):
//  - straight: its two ends;
//  - left, right: a circular arc about a centre one radius to that side;
//  - hill: a straight in plan whose height follows the smooth step
//    rise * (3t^2 - 2t^3), level at both ends, a knot every 2 m or so;
//  - stairs: a level straight of steps * stepDepth; the steps are boxes
//    standing on it (Steps()).
//
// Distances here are nominal (NominalLength in LevelDescription.h); inside a
// part they map in proportion onto the spline's own length, which for a
// curve or hill differs from the nominal one by a hair.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "content/levels/LevelDescription.h"
#include "engine/core/Math.h"
#include "engine/spline/RoadSpline.h"

namespace content {

struct RoadPose {
  engine::Vector3 position{0, 0, 0};
  float heading = 0;  // degrees from +z toward +x: a right turn raises it
};

struct RoadPartLayout {
  std::size_t index = 0;  // into the level's road
  RoadPartDescription part;
  float start = 0;   // nominal distance where the part begins
  float length = 0;  // nominal length
  RoadPose begin;
  RoadPose end;
  std::shared_ptr<const engine::RoadSpline> spline;
};

struct RoadPlacement {
  engine::Vector3 position{0, 0, 0};
  engine::Quaternion rotation{1, 0, 0, 0};  // forward along the road, up the road's up
  std::size_t part = 0;                     // the road part the place lies on
};

// One stair step: a box on the road whose top is at the step's height.
struct StepLayout {
  std::size_t part = 0;             // the stairs' road part
  int step = 0;                     // from 0 at the foot of the stairs
  float distance = 0;               // nominal distance of the step's middle
  engine::Vector3 top{0, 0, 0};     // middle of the top face
  engine::Vector3 centre{0, 0, 0};  // middle of the box
  engine::Vector3 size{0, 0, 0};    // across the road, from the road up to the top, along the road
  engine::Quaternion rotation{1, 0, 0, 0};
};

// Degrees of heading from +z of a direction of travel.
float HeadingOf(const engine::Vector3& direction);
// The direction of travel and the right vector of a heading, both level.
engine::Vector3 HeadingDirection(float heading);
engine::Vector3 HeadingRight(float heading);

class RoadLayout {
 public:
  RoadLayout() = default;  // no road: every place is the origin
  RoadLayout(const std::vector<RoadPartDescription>& parts, float width);

  const std::vector<RoadPartLayout>& Parts() const { return m_parts; }
  float Length() const { return m_length; }
  float Width() const { return m_width; }
  // The parts' splines in running order, for the path followers.
  std::vector<std::shared_ptr<const engine::RoadSpline>> Splines() const;

  // The part a distance falls on; at a boundary, the later part.
  std::size_t PartAt(float distance) const;
  // Position and rotation `offset` metres right of the road's middle at a
  // nominal distance (clamped to the road).
  RoadPlacement PlaceOnRoad(float distance, float offset = 0) const;

  // The first stairs part, if the road has one.
  std::optional<std::size_t> FirstStairs() const;
  // Every step of every stairs part, in road order.
  std::vector<StepLayout> Steps() const;

 private:
  std::vector<RoadPartLayout> m_parts;
  float m_length = 0;
  float m_width = 0;
};

}  // namespace content
