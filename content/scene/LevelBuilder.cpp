#include "content/scene/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/LevelLayout.h"
#include "content/levels/LevelThemes.h"
#include "content/levels/ObjectKinds.h"
#include "content/scene/ObjectKindTable.h"
#include "content/scene/RoadLook.h"
#include "content/scene/Scenery.h"
#include "content/scene/SceneryShapes.h"
#include "content/scene/Themes.h"
#include "content/templates/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/base/M_Container.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/visuals/WorldLook.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Mesh;
using engine::Transform;
using engine::Vector3;

constexpr float kGroundOverlap = 0.05f;   // ground boxes overlap so nothing falls between them
constexpr float kSkyRadius = 450.0f;      // metres: inside the camera's far plane, well past the fog
constexpr float kRunUp = 30.0f;           // metres of road drawn behind the start
// The sky draws after everything opaque, so the depth test spares it what is covered.
constexpr int kSkyQueue = engine::kRenderQueueTransparent - 100;

// The drawn world of a level: every mesh carries its colours in its vertices.
struct WorldParts {
  std::vector<std::shared_ptr<Mesh>> roadMeshes;  // per road part: slab, edge lines, kerbs and banks
  std::shared_ptr<Mesh> runUp;                    // the road drawn on behind its start, where the camera begins
  std::vector<std::shared_ptr<Mesh>> scenery;     // per stretch of road
  std::shared_ptr<Mesh> ground;
  std::shared_ptr<Mesh> sky;
  std::shared_ptr<engine::Material> painted = Paint("World", {1.0f, 1.0f, 1.0f, 1.0f});
  std::shared_ptr<engine::Material> skyPaint;
};

// What every instance of one level shares: its layout, its meshes and each
// kind's builder with what the kind's objects share.
struct LevelParts {
  struct Placed {
    const ObjectPlacement* placement = nullptr;
    const KindBuild* build = nullptr;
  };
  std::string name;
  LevelLayout layout;
  const ThemeLook* theme = nullptr;
  std::vector<KindBuild> builds;  // per row of GameKinds(), in its order; empty for a row without one
  std::vector<Placed> objects;    // the placeable ones, in file order
  mutable std::weak_ptr<const WorldParts> world;  // held by the instances (WorldHolder)

  // The meshes of the level's world, made when a level is built and no
  // instance holds them yet: a campaign's templates are all made at launch,
  // one level is played at a time, and its scenery is the bulk of what it
  // draws. Making them takes a few milliseconds.
  std::shared_ptr<const WorldParts> World() const;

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

std::shared_ptr<engine::Material> SkyPaint() {
  auto paint = Paint("Sky", {1.0f, 1.0f, 1.0f, 1.0f});
  paint->SetInt("_Unlit", 1);
  paint->SetInt("_Cull", static_cast<int>(engine::CullMode::Off));  // seen from inside
  paint->SetRenderQueue(kSkyQueue);
  return paint;
}

// The builder of an object the level's own list places: none for a kind
// without one, and none for the kinds the road lays itself.
const KindBuild* PlaceableBuild(const LevelParts& parts, const std::string& kind) {
  const ObjectKind* rules = BuiltInObjectKinds().Find(kind);
  if (rules && rules->placedByRoad) return nullptr;
  return parts.BuildOf(kind);
}

std::shared_ptr<const WorldParts> MakeWorld(const LevelParts& parts) {
  auto world = std::make_shared<WorldParts>();
  const ThemeLook& theme = *parts.theme;
  const float width = parts.layout.road.Width();
  for (const RoadPartLayout& part : parts.layout.road.Parts()) {
    world->roadMeshes.push_back(Share(RoadMesh(*part.spline, width, part.start, theme)));
  }
  // Straight on behind the start, in the start's direction: the first frames
  // look back along it, and a road that begins out of nothing looks cut off.
  const RoadLayout runUp({{RoadPartKind::Straight, kRunUp}}, width);
  world->runUp = Share(Placed(RoadMesh(*runUp.Parts().front().spline, width, -kRunUp, theme), {0.0f, 0.0f, -kRunUp},
                              0.0f, 1.0f));
  const unsigned seed = ScenerySeed(parts.name);
  Scenery scenery = BuildScenery(parts.layout, theme, seed);
  for (Mesh& chunk : scenery.chunks) {
    if (!chunk.indices.empty()) world->scenery.push_back(Share(std::move(chunk)));
  }
  world->ground = Share(std::move(scenery.ground));
  world->sky = Share(SkyMesh(theme.sky, kSkyRadius, seed));
  world->skyPaint = SkyPaint();
  return world;
}

std::shared_ptr<const WorldParts> LevelParts::World() const {
  std::shared_ptr<const WorldParts> made = world.lock();
  if (!made) {
    made = MakeWorld(*this);
    world = made;
  }
  return made;
}

// Keeps a level's world's meshes while the level stands.
class WorldHolder : public engine::Component {
 public:
  std::shared_ptr<const WorldParts> parts;
};

std::shared_ptr<const LevelParts> MakeParts(const LevelDescription& level, std::size_t place) {
  auto parts = std::make_shared<LevelParts>();
  for (const GameKind& kind : GameKinds()) parts->builds.push_back(kind.prepare ? kind.prepare() : KindBuild{});
  parts->name = level.name;
  parts->layout = LayOutLevel(level);
  parts->theme = &ThemeLookOf(ThemeOf(level, place));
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

void BuildRoad(Transform& root, const LevelParts& parts, const WorldParts& drawn) {
  GameObject& road = Child("Road", &root);
  const float width = parts.layout.road.Width();
  const std::vector<RoadPartLayout>& layouts = parts.layout.road.Parts();
  const KindBuild* stair = parts.BuildOf(kStairKind);
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    GameObject& go = Child("RoadPart_" + std::to_string(i), &road.transform());
    game::RoadPart& part = go.AddComponent<game::RoadPart>();
    part.spline = layouts[i].spline;
    Draw(go, drawn.roadMeshes[i], drawn.painted);
    BuildGround(go.transform(), layouts[i], width);
    if (!stair) continue;
    for (const ObjectPlacement& step : parts.layout.steps) {
      if (step.part == i) (*stair)({go.transform(), step, &part, parts.theme});
    }
  }
}

// --- the finish and the level's objects ---

void BuildFinish(Transform& root, const LevelParts& parts) {
  if (const KindBuild* finish = parts.BuildOf(kFinishKind)) {
    (*finish)({root, parts.layout.finish, nullptr, parts.theme});
  }
}

void BuildObjects(Transform& root, const LevelParts& parts) {
  GameObject& objects = Child("Objects", &root);
  for (const LevelParts::Placed& object : parts.objects) {
    (*object.build)({objects.transform(), *object.placement, nullptr, parts.theme});
  }
}

// --- the world around the road ---

void SetWorldLook(game::WorldLook& world, const ThemeLook& theme) {
  world.background = theme.sky.horizon;
  world.fog = {theme.sky.horizon, theme.sky.fogStart, theme.sky.fogEnd};
  world.light = theme.light;
  world.lightIntensity = theme.lightIntensity;
  world.ambientSky = theme.ambientSky;
  world.ambientGround = theme.ambientGround;
}

void BuildWorld(Transform& root, const LevelParts& parts, const WorldParts& drawn) {
  GameObject& world = Child("World", &root);
  GameObject& sky = Child("Sky", &world.transform());
  Draw(sky, drawn.sky, drawn.skyPaint);
  sky.AddComponent<game::FollowCamera>();
  Draw(Child("Ground", &world.transform()), drawn.ground, drawn.painted);
  Draw(Child("RunUp", &world.transform()), drawn.runUp, drawn.painted);
  GameObject& scenery = Child("Scenery", &world.transform());
  for (std::size_t i = 0; i < drawn.scenery.size(); ++i) {
    Draw(Child("Stretch_" + std::to_string(i), &scenery.transform()), drawn.scenery[i], drawn.painted);
  }
  // Last, so that it finds the sky, the camera and the sun in place.
  SetWorldLook(root.gameObject().AddComponent<game::WorldLook>(), *parts.theme);
}

}  // namespace

engine::Template<game::Level> LevelTemplate(const LevelDescription& level, std::size_t place) {
  std::shared_ptr<const LevelParts> parts = MakeParts(level, place);
  const LevelOptions options = level.options;
  return {level.name, [parts, options]() -> GameObject& {
            GameObject& root = GameObject::Create("Level");
            game::Level& levelComponent = root.AddComponent<game::Level>();
            levelComponent.enemy = options.enemy;
            levelComponent.movementSpeed = options.speed.value_or(0.0f);
            levelComponent.containerHolder = BuildContainers(root.transform());
            WorldHolder& world = root.AddComponent<WorldHolder>();
            world.parts = parts->World();
            BuildRoad(root.transform(), *parts, *world.parts);
            BuildFinish(root.transform(), *parts);
            BuildObjects(root.transform(), *parts);
            BuildWorld(root.transform(), *parts, *world.parts);
            return root;
          }};
}

}  // namespace content
