#include "content/scene/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/LevelLayout.h"
#include "content/levels/ObjectKinds.h"
#include "content/scene/ObjectKindTable.h"
#include "content/templates/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/base/M_Container.h"
#include "game/level_objects/road/RoadPart.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;

constexpr float kRibbonStep = 1.0f;       // metres between the road mesh's cross-sections
constexpr float kRoadSlab = 0.3f;         // drawn thickness of the road
constexpr float kEdgeLine = 0.2f;         // width of the white lines along the edges
constexpr float kGroundOverlap = 0.05f;   // ground boxes overlap so nothing falls between them

// What every instance of one level shares: its layout, its meshes and each
// kind's builder with what the kind's objects share.
struct LevelParts {
  struct Placed {
    const ObjectPlacement* placement = nullptr;
    const KindBuild* build = nullptr;
  };
  std::string name;
  LevelLayout layout;
  std::vector<std::shared_ptr<Mesh>> roadMeshes;  // per road part: slab and edge lines
  std::shared_ptr<engine::Material> asphalt = Paint("Asphalt", {0.36f, 0.40f, 0.55f, 1.0f});
  std::vector<KindBuild> builds;  // per row of GameKinds(), in its order; empty for a row without one
  std::vector<Placed> objects;    // the placeable ones, in file order

  // The builder of the kind; nullptr when it has none.
  const KindBuild* BuildOf(std::string_view kind) const {
    const std::vector<GameKind>& kinds = GameKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i].name == kind) return builds[i] ? &builds[i] : nullptr;
    }
    return nullptr;
  }
};

Vector3 RightOf(const engine::RoadSample& s) { return glm::normalize(glm::cross(s.up, s.tangent)); }

// Cross-sections `offset` metres right of the middle, every kRibbonStep and at the end.
std::vector<engine::RibbonFrame> Frames(const engine::RoadSpline& spline, float offset, float width, float lift) {
  std::vector<engine::RibbonFrame> frames;
  const float length = spline.Length();
  const int count = std::max(1, static_cast<int>(std::ceil(length / kRibbonStep)));
  for (int i = 0; i <= count; ++i) {
    const engine::RoadSample s = spline.Sample(length * static_cast<float>(i) / static_cast<float>(count));
    frames.push_back({s.position + RightOf(s) * offset + s.up * lift, RightOf(s), width});
  }
  return frames;
}

std::shared_ptr<Mesh> RoadMesh(const engine::RoadSpline& spline, float width) {
  Mesh mesh = engine::MeshFactory::Ribbon(Frames(spline, 0.0f, width, 0.0f), kRoadSlab);
  for (float side : {-0.5f, 0.5f}) {
    const float offset = side * (width - kEdgeLine) - side * 0.1f;
    mesh.Append(engine::MeshFactory::Ribbon(Frames(spline, offset, kEdgeLine, 0.01f)));
  }
  return Share(std::move(mesh));
}

// The builder of an object the level's own list places: none for a kind
// without one, and none for the kinds the road lays itself.
const KindBuild* PlaceableBuild(const LevelParts& parts, const std::string& kind) {
  const ObjectKind* rules = BuiltInObjectKinds().Find(kind);
  if (rules && rules->placedByRoad) return nullptr;
  return parts.BuildOf(kind);
}

std::shared_ptr<const LevelParts> MakeParts(const LevelDescription& level) {
  auto parts = std::make_shared<LevelParts>();
  for (const GameKind& kind : GameKinds()) parts->builds.push_back(kind.prepare ? kind.prepare() : KindBuild{});
  parts->name = level.name;
  parts->layout = LayOutLevel(level);
  const float width = parts->layout.road.Width();
  for (const RoadPartLayout& part : parts->layout.road.Parts()) parts->roadMeshes.push_back(RoadMesh(*part.spline, width));
  for (std::size_t i = 0; i < parts->layout.objects.size(); ++i) {
    const ObjectPlacement& object = parts->layout.objects[i];
    if (const KindBuild* build = PlaceableBuild(*parts, object.kind)) {
      parts->objects.push_back({&object, build});
    } else {
      engine::Log("LevelBuilder: \"" + level.name + "\": objects[" + std::to_string(i) + "]: no template for kind \"" +
                  object.kind + "\"; left out");
    }
  }
  return parts;
}

// --- containers ---

game::ContainerHolder& BuildContainers(Transform& root) {
  GameObject& go = Child("Containers", &root);
  game::ContainerHolder& holder = go.AddComponent<game::ContainerHolder>();
  for (const KindContainer& container : LevelContainers()) container.add(go.transform(), container.type);
  return holder;
}

// --- the road ---

// The box's top is the plane of the piece's chord, lifted halfway to the
// curve's middle and widened by the curve's bulge, so the surface errs by at
// most half a piece's sagitta (4 mm for 1 m of a hill rising 4 m over 20).
void AddGroundBox(Transform& part, const engine::RoadSample& a, const engine::RoadSample& b,
                  const engine::RoadSample& middle, float width, int index) {
  const Vector3 along = b.position - a.position;
  const Vector3 chordMiddle = (a.position + b.position) * 0.5f;
  const float bulge = glm::length(middle.position - chordMiddle);
  // On a curve the outer edge is longer than the middle: the box spans the longest.
  float length = glm::length(along);
  for (float side : {-0.5f, 0.5f}) {
    const Vector3 edge = (b.position + RightOf(b) * side * width) - (a.position + RightOf(a) * side * width);
    length = std::max(length, glm::length(edge));
  }
  const Vector3 centre = (chordMiddle + middle.position) * 0.5f - middle.up * (kRoadGroundDepth * 0.5f);
  GameObject& go = Child("Ground_" + std::to_string(index), &part, centre, engine::LookRotation(along, middle.up));
  go.AddComponent<engine::BoxCollider>().SetSize(
      {width + 2.0f * bulge + kGroundOverlap, kRoadGroundDepth, length + kGroundOverlap});
}

// Straight parts (stairs too) lie in one box; curves and hills in pieces of about kRoadGroundPiece.
void BuildGround(Transform& part, const RoadPartLayout& layout, float width) {
  const engine::RoadSpline& spline = *layout.spline;
  const float length = spline.Length();
  const bool straight = layout.part.kind == RoadPartKind::Straight || layout.part.kind == RoadPartKind::Stairs;
  const int pieces = straight ? 1 : std::max(1, static_cast<int>(std::ceil(length / kRoadGroundPiece)));
  for (int k = 0; k < pieces; ++k) {
    const float d0 = length * static_cast<float>(k) / static_cast<float>(pieces);
    const float d1 = length * static_cast<float>(k + 1) / static_cast<float>(pieces);
    AddGroundBox(part, spline.Sample(d0), spline.Sample(d1), spline.Sample((d0 + d1) * 0.5f), width, k);
  }
}

void BuildRoad(Transform& root, const LevelParts& parts) {
  GameObject& road = Child("Road", &root);
  const float width = parts.layout.road.Width();
  const std::vector<RoadPartLayout>& layouts = parts.layout.road.Parts();
  const KindBuild* stair = parts.BuildOf(kStairKind);
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    GameObject& go = Child("RoadPart_" + std::to_string(i), &road.transform());
    game::RoadPart& part = go.AddComponent<game::RoadPart>();
    part.spline = layouts[i].spline;
    Draw(go, parts.roadMeshes[i], parts.asphalt);
    BuildGround(go.transform(), layouts[i], width);
    if (!stair) continue;
    for (const ObjectPlacement& step : parts.layout.steps) {
      if (step.part == i) (*stair)({go.transform(), step, &part});
    }
  }
}

// --- the finish and the level's objects ---

void BuildFinish(Transform& root, const LevelParts& parts) {
  if (const KindBuild* finish = parts.BuildOf(kFinishKind)) (*finish)({root, parts.layout.finish});
}

void BuildObjects(Transform& root, const LevelParts& parts) {
  GameObject& objects = Child("Objects", &root);
  for (const LevelParts::Placed& object : parts.objects) (*object.build)({objects.transform(), *object.placement});
}

}  // namespace

engine::Template<game::Level> LevelTemplate(const LevelDescription& level) {
  std::shared_ptr<const LevelParts> parts = MakeParts(level);
  const LevelOptions options = level.options;
  return {level.name, [parts, options]() -> GameObject& {
            GameObject& root = GameObject::Create("Level");
            game::Level& levelComponent = root.AddComponent<game::Level>();
            levelComponent.enemy = options.enemy;
            levelComponent.movementSpeed = options.speed.value_or(0.0f);
            levelComponent.containerHolder = BuildContainers(root.transform());
            BuildRoad(root.transform(), *parts);
            BuildFinish(root.transform(), *parts);
            BuildObjects(root.transform(), *parts);
            return root;
          }};
}

}  // namespace content
