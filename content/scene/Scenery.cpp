#include "content/scene/Scenery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/scene/RoadLook.h"
#include "content/scene/SceneryShapes.h"
#include "engine/render/MeshFactory.h"

namespace content {
namespace {

using engine::Mesh;
using engine::Vector3;

constexpr float kClearanceStep = 1.0f;  // metres between the road samples kept clear
// A point a metre or more from the road is farther from the nearest sample
// than from the road's line by a few centimetres at most (half a step along
// the road, squared, over twice the distance): this covers it.
constexpr float kSampleMargin = 0.15f;
constexpr float kGroundMargin = 600.0f;  // metres of ground past the road's farthest points
constexpr float kFlagsBeyond = 0.35f;   // metres past the kerb to the finish's flags

// The room a prop of each shape takes around its foot at size 1.
float ShapeRadius(PropShape shape) {
  switch (shape) {
    case PropShape::RoundTree: return 1.3f;
    case PropShape::PineTree: return 1.25f;
    case PropShape::Bush: return 1.0f;
    case PropShape::Rock: return 0.8f;
    case PropShape::Cactus: return 0.8f;
    case PropShape::Crystal: return 0.7f;
    case PropShape::Snowman: return 0.5f;
    case PropShape::Patch: return 1.4f;
  }
  return 1.0f;
}

// A pose along the road, continued straight past both ends.
struct RoadPoint {
  Vector3 position{0.0f};
  Vector3 forward{0, 0, 1};
  Vector3 right{1, 0, 0};
};

RoadPoint PointAt(const RoadLayout& road, float distance) {
  const float clamped = std::clamp(distance, 0.0f, road.Length());
  const RoadPlacement at = road.PlaceOnRoad(clamped, 0.0f);
  RoadPoint point;
  point.forward = at.rotation * Vector3(0, 0, 1);
  point.forward = glm::normalize(Vector3(point.forward.x, 0.0f, point.forward.z));
  point.right = Vector3(point.forward.z, 0.0f, -point.forward.x);
  point.position = at.position + point.forward * (distance - clamped);
  return point;
}

// Where a piece beside the road stands: `beyond` metres past the foot of the
// bank on `side` (+1 right, -1 left), on the ground.
Vector3 Beside(const RoadPoint& point, float width, float side, float beyond) {
  const float reach = RoadReach(width, point.position.y) + beyond;
  const Vector3 at = point.position + point.right * (side * reach);
  return {at.x, kGroundLevel, at.z};
}

class Builder {
 public:
  Builder(const LevelLayout& layout, const ThemeLook& look, unsigned seed)
      : m_road(layout.road), m_look(look), m_clearance(layout.road), m_dice(seed) {
    const float span = m_road.Length() + kSceneryBefore + kSceneryAfter;
    m_scenery.chunks.resize(static_cast<std::size_t>(std::ceil(span / kSceneryChunk)) + 1);
  }

  Scenery Take(const LevelLayout& layout) {
    for (const PropRule& rule : m_look.props) Scatter(rule);
    EdgeRows();
    Flags(layout.finish.distance);
    Ground();
    return std::move(m_scenery);
  }

 private:
  // Adds the piece unless it would stand within `room` of the road's bank.
  bool Add(Mesh mesh, const Vector3& position, float radius, float room, float distance) {
    if (m_clearance.Room(position) < radius + room) return false;
    mesh.uvs.clear();  // nothing samples a texture on them: a sixth of their memory
    const float from = distance + kSceneryBefore;
    const std::size_t chunk = std::min(m_scenery.chunks.size() - 1,
                                       static_cast<std::size_t>(std::max(0.0f, from) / kSceneryChunk));
    m_scenery.chunks[chunk].Append(mesh);
    m_scenery.pieces.push_back({position, radius, distance});
    return true;
  }

  void Scatter(const PropRule& rule) {
    const Mesh shape = PropMesh(rule);
    const float width = m_road.Width();
    for (float side : {-1.0f, 1.0f}) {
      float distance = -kSceneryBefore + m_dice.Between(0.0f, rule.every);
      while (distance < m_road.Length() + kSceneryAfter) {
        const float size = m_dice.Between(rule.smallest, rule.largest);
        const float radius = ShapeRadius(rule.shape) * size;
        const float beyond = m_dice.Between(rule.nearest, rule.farthest) + radius;
        const float yaw = m_dice.Between(0.0f, 360.0f);
        Vector3 at = Beside(PointAt(m_road, distance), width, side, beyond);
        // Patches lie flat at staggered heights, so overlapping ones never flicker.
        if (rule.shape == PropShape::Patch) at.y += 0.012f + 0.03f * m_dice.Next();
        const float room = rule.shape == PropShape::Patch ? 0.0f : rule.nearest * 0.75f;
        Add(Placed(shape, at, yaw, size), at, radius, room, distance);
        distance += rule.every * m_dice.Between(0.5f, 1.5f);
      }
    }
  }

  void EdgeRows() {
    const EdgeRow& row = m_look.edge;
    const float width = m_road.Width();
    for (float side : {-1.0f, 1.0f}) {
      bool previousStands = false;
      Vector3 previous(0.0f);
      for (float distance = 0.0f; distance <= m_road.Length(); distance += row.every) {
        const RoadPoint point = PointAt(m_road, distance);
        const Vector3 at = Beside(point, width, side, row.beyond);
        const Vector3 towardRoad = -point.right * side;
        const bool stands =
            Add(Placed(EdgePostMesh(row, towardRoad), at, 0.0f, 1.0f), at, 0.1f, row.beyond * 0.5f - 0.1f, distance);
        // A fence runs on only between neighbours that both stand and stay close (not across a bend's gap).
        if (row.style == EdgeStyle::Fence && stands && previousStands && glm::distance(previous, at) < row.every * 1.6f) {
          Mesh rails = FenceRailsMesh(row, previous, at);
          rails.uvs.clear();
          m_scenery.chunks[ChunkOf(distance)].Append(rails);
        }
        previousStands = stands;
        previous = at;
      }
    }
  }

  // On the top of the bank just past each kerb, where they stand out however
  // high the road runs there; the bank is the road's own, so no check.
  void Flags(float finish) {
    const RoadPoint point = PointAt(m_road, finish);
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 at = point.position + point.right * (side * (m_road.Width() * 0.5f + kKerbWidth + kFlagsBeyond));
      m_scenery.chunks[ChunkOf(finish)].Append(Placed(FinishFlagMesh(m_look.flag, point.forward), at, 0.0f, 1.0f));
    }
  }

  void Ground() {
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (float distance = 0.0f; distance <= m_road.Length() + kClearanceStep; distance += 10.0f) {
      const Vector3 p = PointAt(m_road, std::min(distance, m_road.Length())).position;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const Vector3 middle = (lo + hi) * 0.5f;
    const float size = std::max(hi.x - lo.x, hi.z - lo.z) + 2.0f * kGroundMargin;
    Mesh plane = Coloured(engine::MeshFactory::Plane({size, size}, 8), m_look.ground);
    m_scenery.ground = Placed(std::move(plane), {middle.x, kGroundLevel, middle.z}, 0.0f, 1.0f);
    m_scenery.ground.uvs.clear();
  }

  std::size_t ChunkOf(float distance) const {
    const float from = std::max(0.0f, distance + kSceneryBefore);
    return std::min(m_scenery.chunks.size() - 1, static_cast<std::size_t>(from / kSceneryChunk));
  }

  const RoadLayout& m_road;
  const ThemeLook& m_look;
  RoadClearance m_clearance;
  SceneryDice m_dice;
  Scenery m_scenery;
};

}  // namespace

RoadClearance::RoadClearance(const RoadLayout& road) {
  const float length = road.Length();
  const int count = std::max(1, static_cast<int>(std::ceil(length / kClearanceStep)));
  for (int i = 0; i <= count; ++i) {
    const RoadPlacement at = road.PlaceOnRoad(length * static_cast<float>(i) / static_cast<float>(count), 0.0f);
    m_samples.push_back({{at.position.x, at.position.z}, RoadReach(road.Width(), at.position.y) + kSampleMargin});
  }
}

float RoadClearance::Room(const Vector3& point) const {
  float room = std::numeric_limits<float>::max();
  const engine::Vector2 xz(point.x, point.z);
  for (const Sample& s : m_samples) room = std::min(room, glm::distance(xz, s.xz) - s.reach);
  return room;
}

Scenery BuildScenery(const LevelLayout& layout, const ThemeLook& look, unsigned seed) {
  return Builder(layout, look, seed).Take(layout);
}

unsigned ScenerySeed(const std::string& levelName) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : levelName) hash = (hash ^ c) * 16777619u;
  return hash;
}

}  // namespace content
