#include "content/scene/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/LevelLayout.h"
#include "content/templates/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/TextMesh.h"
#include "game/base/Container.h"
#include "game/base/M_Container.h"
#include "game/level_objects/FinishCollider.h"
#include "game/level_objects/BulletThrowerLook.h"
#include "game/level_objects/GongLook.h"
#include "game/level_objects/ObjectBuilds.h"
#include "game/level_objects/RoadPart.h"
#include "game/level_objects/Stair.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using game::LevelObject;

constexpr float kRibbonStep = 1.0f;       // metres between the road mesh's cross-sections
constexpr float kRoadSlab = 0.3f;         // drawn thickness of the road
constexpr float kEdgeLine = 0.2f;         // width of the white lines along the edges
constexpr float kGroundOverlap = 0.05f;   // ground boxes overlap so nothing falls between them
constexpr float kFinishDepth = 0.5f;      // the finish trigger's extent along the road

// What every instance of one level shares: its layout and its meshes.
struct LevelParts {
  std::string name;
  LevelLayout layout;
  std::vector<std::shared_ptr<Mesh>> roadMeshes;  // per road part: slab and edge lines
  std::vector<const ObjectPlacement*> objects;    // the placeable ones, in file order
  std::shared_ptr<engine::Material> asphalt = Paint("Asphalt", {0.36f, 0.40f, 0.55f, 1.0f});
  std::shared_ptr<engine::Material> steps[2] = {Paint("Step A", {0.98f, 0.86f, 0.55f, 1.0f}),
                                                Paint("Step B", {0.92f, 0.74f, 0.45f, 1.0f})};
  std::shared_ptr<engine::Material> box;
  std::shared_ptr<engine::Material> white = Paint("White", {0.97f, 0.97f, 1.0f, 1.0f});
  std::shared_ptr<engine::Material> black = Paint("Black", {0.10f, 0.10f, 0.14f, 1.0f});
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

std::shared_ptr<engine::Material> BoxPaint();

bool IsKnownObject(const std::string& kind) {
  return kind == "example" || kind == "blocker" || kind == "link" || kind == "star" || kind == "gong" ||
         kind == "thrower";
}

std::shared_ptr<const LevelParts> MakeParts(const LevelDescription& level) {
  auto parts = std::make_shared<LevelParts>();
  parts->box = BoxPaint();
  parts->name = level.name;
  parts->layout = LayOutLevel(level);
  const float width = parts->layout.road.Width();
  for (const RoadPartLayout& part : parts->layout.road.Parts()) parts->roadMeshes.push_back(RoadMesh(*part.spline, width));
  for (std::size_t i = 0; i < parts->layout.objects.size(); ++i) {
    const ObjectPlacement& object = parts->layout.objects[i];
    if (IsKnownObject(object.kind)) {
      parts->objects.push_back(&object);
    } else {
      engine::Log("LevelBuilder: \"" + level.name + "\": objects[" + std::to_string(i) + "]: no template for kind \"" +
                  object.kind + "\"; left out");
    }
  }
  return parts;
}

// --- containers ---

template <typename C>
void AddContainer(Transform& parent, LevelObject::Type type) {
  GameObject& go = Child(C::kSceneObjectName, &parent);
  go.AddComponent<C>().type = type;
}

game::ContainerHolder& BuildContainers(Transform& root) {
  GameObject& go = Child("Containers", &root);
  game::ContainerHolder& holder = go.AddComponent<game::ContainerHolder>();
  AddContainer<game::ExampleContainer>(go.transform(), LevelObject::Type::Example);
  AddContainer<game::BlockerContainer>(go.transform(), LevelObject::Type::Blocker);
  AddContainer<game::BlockerHolderContainer>(go.transform(), LevelObject::Type::BlockerHolder);
  AddContainer<game::RoadPartContainer>(go.transform(), LevelObject::Type::RoadPart);
  AddContainer<game::CollectableLinkContainer>(go.transform(), LevelObject::Type::CollectableLink);
  AddContainer<game::GongContainer>(go.transform(), LevelObject::Type::Gong);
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

// The step's object stands at the middle of its top face: the Stair compares
// the links' heights with its own. The box hangs below it.
void BuildStep(Transform& part, game::RoadPart& roadPart, const ObjectPlacement& placement, const LevelParts& parts) {
  const Vector3 size = placement.fields.Vector("size");
  const int number = placement.fields.Integer("step");
  GameObject& go = Child("Step_" + std::to_string(number), &part, placement.position, placement.rotation);
  engine::BoxCollider& trigger = go.AddComponent<engine::BoxCollider>();
  trigger.SetSize(size);
  trigger.SetCenter({0.0f, -size.y * 0.5f, 0.0f});
  trigger.SetIsTrigger(true);
  go.AddComponent<game::Stair>().roadPart = roadPart;
  Draw(go, Share(Moved(engine::MeshFactory::Box(size), {0.0f, -size.y * 0.5f, 0.0f})), parts.steps[number % 2]);
  // Only a thin top is solid: pieces cut off inside the step fall to the road
  // below instead of being thrown out of a solid box.
  GameObject& top = Child("StepTop", &go.transform(), {0.0f, -kStepTopThickness * 0.5f, 0.0f});
  top.AddComponent<engine::BoxCollider>().SetSize({size.x, kStepTopThickness, size.z});
}

void BuildRoad(Transform& root, const LevelParts& parts) {
  GameObject& road = Child("Road", &root);
  const float width = parts.layout.road.Width();
  const std::vector<RoadPartLayout>& layouts = parts.layout.road.Parts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    GameObject& go = Child("RoadPart_" + std::to_string(i), &road.transform());
    game::RoadPart& part = go.AddComponent<game::RoadPart>();
    part.spline = layouts[i].spline;
    Draw(go, parts.roadMeshes[i], parts.asphalt);
    BuildGround(go.transform(), layouts[i], width);
    for (const ObjectPlacement& step : parts.layout.steps) {
      if (step.part == i) BuildStep(go.transform(), part, step, parts);
    }
  }
}

// --- the finish ---

void BuildBanner(Transform& finish, float width, const LevelParts& parts) {
  GameObject& banner = Child("FinishBanner", &finish);
  const auto post = Share(engine::MeshFactory::Box({0.2f, kFinishHeight, 0.2f}));
  for (float side : {-0.5f, 0.5f}) {
    Draw(Child("Post", &banner.transform(), {side * (width + 0.4f), kFinishHeight * 0.5f, 0.0f}), post, parts.white);
  }
  // The word lies painted on the road before the line, read from behind: an
  // overhead bar would pass right through the camera, which rides at the
  // height of the chain's top.
  GameObject& label = Child("Label", &banner.transform(), {0.0f, 0.03f, -2.2f}, engine::Euler({90.0f, 0.0f, 0.0f}));
  engine::TextMesh& text = label.AddComponent<engine::TextMesh>();
  text.SetText("FINISH");
  engine::TextStyle style = text.style();
  style.size = 1.1f;
  text.SetStyle(style);
  // A chequered strip across the road, two squares deep.
  const int across = std::max(2, static_cast<int>(std::round(width / 0.5f)));
  const float square = width / static_cast<float>(across);
  const auto tile = Share(engine::MeshFactory::Box({square, 0.02f, square}));
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < across; ++k) {
      const Vector3 at(-0.5f * width + square * (static_cast<float>(k) + 0.5f), 0.01f,
                       square * (static_cast<float>(row) - 0.5f));
      Draw(Child("Square", &banner.transform(), at), tile, (row + k) % 2 ? parts.black : parts.white);
    }
  }
}

// The line switches its own object off when a chain crosses it, so the
// banner is its sibling and stays.
void BuildFinish(Transform& root, const LevelParts& parts) {
  const ObjectPlacement& placement = parts.layout.finish;
  const float width = static_cast<float>(placement.fields.Number("width"));
  GameObject& finish = Child("Finish", &root, placement.position, placement.rotation);
  GameObject& line = Child("FinishLine", &finish.transform());
  engine::BoxCollider& trigger = line.AddComponent<engine::BoxCollider>();
  trigger.SetSize({width, kFinishHeight, kFinishDepth});
  trigger.SetCenter({0.0f, kFinishHeight * 0.5f, 0.0f});
  trigger.SetIsTrigger(true);
  line.AddComponent<game::FinishCollider>();
  BuildBanner(finish.transform(), width, parts);
}

// --- the level's objects ---

std::shared_ptr<engine::Material> BoxPaint() { return Paint("Box", {0.52f, 0.38f, 0.95f, 1.0f}); }

// A plain box standing on its origin.
GameObject& BuildExample(Transform* parent, const Vector3& size, std::shared_ptr<engine::Material> paint) {
  GameObject& go = Child("Example", parent);
  go.AddComponent<game::ExampleObject>().type = LevelObject::Type::Example;
  GameObject& body = Child("Box", &go.transform(), {0.0f, size.y * 0.5f, 0.0f});
  Draw(body, Share(engine::MeshFactory::Box(size)), std::move(paint));
  body.AddComponent<engine::BoxCollider>().SetSize(size);
  return go;
}

game::BlockerHolderValues BlockerValues(const content::ObjectFields& fields) {
  using Holder = game::BlockerHolder::HolderType;
  using Removal = game::Blocker::RemovalType;
  game::BlockerHolderValues values;
  const std::string& holder = fields.Text("holder");
  values.holderType = holder == "rest-horizontal" ? Holder::Rest_Horizontal
                      : holder == "rest-vertical" ? Holder::Rest_Vertical
                                                  : Holder::Single;
  const std::string& removal = fields.Text("removal");
  values.removalType = removal == "rest" ? Removal::Rest : removal == "none" ? Removal::None : Removal::Single;
  values.height = fields.Integer("height");
  values.width = fields.Integer("width");
  values.height_2 = fields.Integer("height2");
  values.thickness = fields.Integer("thickness");
  values.mirrored = fields.Text("reach") == "left";
  values.blockerSize = fields.Vector("blade");
  values.vibrate = fields.Flag("vibrate");
  return values;
}

void BuildObject(Transform& objects, const ObjectPlacement& placement, const LevelParts& parts) {
  const ObjectFields& fields = placement.fields;
  const Vector3& at = placement.position;
  const Quaternion& turn = placement.rotation;
  if (placement.kind == "blocker") {
    game::BuildBlockerHolder(&objects, at, turn, BlockerValues(fields));
  } else if (placement.kind == "link") {
    game::BuildCollectableLink(&objects, at, turn, {fields.Integer("count"), fields.Integer("phase")});
  } else if (placement.kind == "star") {
    game::BuildStarCollectable(&objects, at, turn, fields.Integer("phase"));
  } else if (placement.kind == "gong") {
    game::GongLook look;
    look.discRadius = static_cast<float>(fields.Number("radius"));
    look.frameWidth = std::max(look.frameWidth, 2.0f * look.discRadius + 0.7f);
    look.frameHeight = std::max(look.frameHeight, look.discHeight + look.discRadius + 0.4f);
    game::BuildGong(&objects, at, turn, fields.Integer("count"), look);
  } else if (placement.kind == "thrower") {
    game::BulletThrowerSettings settings;
    settings.lob = fields.Flag("lob");
    settings.offset = static_cast<float>(fields.Number("start"));
    settings.timeBetween = static_cast<float>(fields.Number("every"));
    settings.height = static_cast<float>(fields.Number("height"));
    settings.gravity = static_cast<float>(fields.Number("gravity"));
    settings.range = static_cast<float>(fields.Number("range"));
    settings.pitch = static_cast<float>(fields.Number("pitch"));
    game::BulletThrowerLook look;
    look.aimHeight = static_cast<float>(fields.Number("mount"));
    const Quaternion facing = turn * engine::AngleAxis(static_cast<float>(fields.Number("turn")), Vector3(0, 1, 0));
    game::BuildBulletThrower(&objects, at, facing, settings, look);
  } else {
    const Vector3 size = fields.Has("size") ? fields.Vector("size") : Vector3(1.0f);
    GameObject& go = BuildExample(&objects, size, parts.box);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalRotation(turn);
  }
}

void BuildObjects(Transform& root, const LevelParts& parts) {
  GameObject& objects = Child("Objects", &root);
  for (const ObjectPlacement* placement : parts.objects) BuildObject(objects.transform(), *placement, parts);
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

engine::Template<game::LevelObject> ExampleTemplate(const engine::Vector3& size) {
  return {"Example", [size]() -> GameObject& { return BuildExample(nullptr, size, BoxPaint()); }};
}

}  // namespace content
