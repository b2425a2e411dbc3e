/*
 * Chains road parts end to end as splines and finds where a distance along the road lies in world
 * space. The constructor walks the parts with a running pose: each shape starts at the pose, and
 * its end becomes the next part's begin. Distances are nominal metres, which PlaceOnRoad scales to
 * the spline's own length. Headings are degrees about the vertical, 0 along +z and 90 along +x.
 */
#include "content/levels/RoadLayout.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Largest turn between two knots of a curve.
constexpr float kMaxKnotTurn = 10.0f;
// Knot spacing of a hill's profile, and its bounds on the knot count.
constexpr float kHillKnotSpacing = 2.0f;
constexpr int kMinHillSegments = 4;
constexpr int kMaxHillSegments = 64;

engine::RoadKnot Knot(const engine::Vector3& position, const engine::Vector3& tangent) {
  engine::RoadKnot knot;
  knot.position = position;
  knot.tangent = tangent;
  return knot;
}

struct PartShape {
  std::vector<engine::RoadKnot> knots;
  RoadPose end;
};

PartShape StraightShape(const RoadPose& begin, float length) {
  const engine::Vector3 direction = HeadingDirection(begin.heading);
  const engine::Vector3 end = begin.position + direction * length;
  return {{Knot(begin.position, direction), Knot(end, direction)}, {end, begin.heading}};
}

// side: +1 turns right, -1 left.
PartShape CurveShape(const RoadPose& begin, float angle, float radius, float side) {
  // The centre lies one radius to the turning side. A right turn of 90 degrees and radius 10 from
  // the origin, heading 0, has its centre at (10, 0, 0) and ends at (10, 0, 10), heading 90.
  const engine::Vector3 centre = begin.position + HeadingRight(begin.heading) * (side * radius);
  // 90 degrees gives 9 segments and 95 gives 10. The small slack keeps a rounding error just above
  // a whole number from adding a segment, and the minimum of one keeps the division below valid.
  const int segments = std::max(1, static_cast<int>(std::ceil(angle / kMaxKnotTurn - 1e-4f)));
  PartShape shape;
  for (int k = 0; k <= segments; ++k) {
    const float heading = begin.heading + side * angle * static_cast<float>(k) / static_cast<float>(segments);
    // The first knot is the begin pose itself, so parts meet exactly.
    const engine::Vector3 position = k == 0 ? begin.position : centre - HeadingRight(heading) * (side * radius);
    shape.knots.push_back(Knot(position, HeadingDirection(heading)));
  }
  shape.end = {shape.knots.back().position, begin.heading + side * angle};
  return shape;
}

PartShape HillShape(const RoadPose& begin, float length, float rise) {
  const engine::Vector3 direction = HeadingDirection(begin.heading);
  const int segments =
      std::clamp(static_cast<int>(std::ceil(length / kHillKnotSpacing)), kMinHillSegments, kMaxHillSegments);
  PartShape shape;
  for (int k = 0; k <= segments; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(segments);
    // An S-curve, level at both ends, so the hill joins its neighbours without a kink. The slope
    // is its rise per metre of length, so length must be above zero. With rise 4 and length 20,
    // the height halfway is 2 and the slope 0.3.
    const float height = rise * t * t * (3 - 2 * t);
    const float slope = rise * 6 * t * (1 - t) / length;
    shape.knots.push_back(Knot(begin.position + direction * (length * t) + engine::Vector3(0, height, 0),
                               direction + engine::Vector3(0, slope, 0)));
  }
  shape.end = {shape.knots.back().position, begin.heading};
  return shape;
}

PartShape ShapeOf(const RoadPartDescription& part, const RoadPose& begin) {
  switch (part.kind) {
    case RoadPartKind::Straight:
      return StraightShape(begin, part.length);
    case RoadPartKind::Left:
      return CurveShape(begin, part.angle, part.radius, -1);
    case RoadPartKind::Right:
      return CurveShape(begin, part.angle, part.radius, +1);
    case RoadPartKind::Hill:
      return HillShape(begin, part.length, part.rise);
    case RoadPartKind::Stairs:
      // The spline under stairs stays level: the steps are boxes standing on it, and the next part
      // begins at the height of the foot.
      return StraightShape(begin, NominalLength(part));
  }
  return StraightShape(begin, 0);
}

}  // namespace

float HeadingOf(const engine::Vector3& direction) { return std::atan2(direction.x, direction.z) * engine::kRad2Deg; }

engine::Vector3 HeadingDirection(float heading) {
  const float a = heading * engine::kDeg2Rad;
  return {std::sin(a), 0, std::cos(a)};
}

engine::Vector3 HeadingRight(float heading) {
  const float a = heading * engine::kDeg2Rad;
  return {std::cos(a), 0, -std::sin(a)};
}

RoadLayout::RoadLayout(const std::vector<RoadPartDescription>& parts, float width) : m_width(width) {
  RoadPose pose;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    PartShape shape = ShapeOf(parts[i], pose);
    RoadPartLayout layout;
    layout.index = i;
    layout.part = parts[i];
    // Here m_length is still the sum of the earlier parts, so it must be read before this part's
    // length is added.
    layout.start = m_length;
    layout.length = NominalLength(parts[i]);
    layout.begin = pose;
    layout.end = shape.end;
    layout.spline = std::make_shared<const engine::RoadSpline>(shape.knots);
    m_parts.push_back(std::move(layout));
    m_length += NominalLength(parts[i]);
    pose = shape.end;
  }
}

std::vector<std::shared_ptr<const engine::RoadSpline>> RoadLayout::Splines() const {
  std::vector<std::shared_ptr<const engine::RoadSpline>> splines;
  for (const RoadPartLayout& part : m_parts) splines.push_back(part.spline);
  return splines;
}

std::size_t RoadLayout::PartAt(float distance) const {
  std::size_t found = 0;
  for (std::size_t i = 1; i < m_parts.size(); ++i) {
    // Starts run in ascending order, so the last match is the part sought. At a seam the later
    // part wins: with parts of 10 m and 20 m, distance 10 gives part 1.
    if (m_parts[i].start <= distance) found = i;
  }
  return found;
}

RoadPlacement RoadLayout::PlaceOnRoad(float distance, float offset) const {
  RoadPlacement placement;
  if (m_parts.empty()) return placement;
  // NaN would slip through the clamp, since its comparisons are false, so a distance that is not
  // finite becomes the road's start.
  distance = std::clamp(std::isfinite(distance) ? distance : 0.0f, 0.0f, m_length);
  placement.part = PartAt(distance);
  const RoadPartLayout& part = m_parts[placement.part];
  // The share of the nominal length is carried over to the spline: 5 m into a part of nominal 20 m
  // whose spline measures 21 m samples at 5.25 m.
  const float along = part.length > 0 ? (distance - part.start) / part.length * part.spline->Length() : 0.0f;
  const engine::RoadSample sample = part.spline->Sample(along);
  placement.position = sample.position + engine::Right(sample.rotation) * offset;
  placement.rotation = sample.rotation;
  return placement;
}

std::optional<std::size_t> RoadLayout::FirstStairs() const {
  for (const RoadPartLayout& part : m_parts) {
    if (part.part.kind == RoadPartKind::Stairs) return part.index;
  }
  return std::nullopt;
}

std::vector<StepLayout> RoadLayout::Steps() const {
  std::vector<StepLayout> steps;
  for (const RoadPartLayout& part : m_parts) {
    if (part.part.kind != RoadPartKind::Stairs) continue;
    const float depth = part.part.stepDepth;
    for (int i = 0; i < part.part.steps; ++i) {
      StepLayout step;
      step.part = part.index;
      step.step = i;
      step.distance = part.start + (static_cast<float>(i) + 0.5f) * depth;
      const RoadPlacement base = PlaceOnRoad(step.distance);
      // Each box reaches from the road to its own top, so the boxes grow taller: with stepHeight
      // 0.3 the third step, i = 2, is 0.9 tall and its centre lies at 0.45.
      const float height = static_cast<float>(i + 1) * part.part.stepHeight;
      step.top = base.position + engine::Vector3(0, height, 0);
      step.centre = base.position + engine::Vector3(0, height / 2, 0);
      step.size = {m_width, height, depth};
      step.rotation = base.rotation;
      steps.push_back(step);
    }
  }
  return steps;
}

}  // namespace content
