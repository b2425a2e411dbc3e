/*
 * Turns level descriptions into templates, instantiates them in the running game scene and
 * compares the objects that result with the description. Descriptions come from the shipped files,
 * from JSON text in the test or from a road put together in code. The fixture builds the game
 * scene first, since the level's containers register there and are then read through their static
 * accessors. Make keeps one level standing at a time, so what the containers hold belongs to the
 * level under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scene/LevelBuilder.h"
#include "content/scene/Themes.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/base/Container.h"
#include "game/base/M_Level.h"
#include "game/level_objects/blocker/Blocker.h"
#include "game/level_objects/blocker/BlockerHolder.h"
#include "game/level_objects/example/ExampleObject.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/thrower/BulletThrower.h"
#include "game/level_objects/link/CollectableLink.h"
#include "game/level_objects/finish/FinishCollider.h"
#include "game/level_objects/star/StarCollectable.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/level_objects/stair/Stair.h"
#include "tests/content/scene/GameSceneFixture.h"

namespace content::test {
namespace {

using game::Level;
using game::RoadPart;

// Levels are instantiated the way M_Level does it: into the game scene,
// whose registry takes their containers.
class LevelBuilderTest : public GameSceneTest {
 protected:
  // Only builds the scene and runs no frames, so the game has not yet made its own first level
  // when a test makes one.
  LevelBuilderTest() { BuildShipped(); }

  // Removes the standing level before making the next. It is destroyed at once rather than at the
  // end of a frame, as no frame runs in between and two levels would otherwise share the scene.
  // CurrentLevel is not set here: instantiating the level does that, which the first test
  // confirms.
  Level* Make(const engine::Template<Level>& level) {
    if (Level* old = game::M_Level::I()->CurrentLevel.Get()) engine::DestroyImmediate(old->gameObject());
    return engine::Instantiate(level);
  }
  Level* Make(const LevelDescription& description) { return Make(LevelTemplate(description)); }
};

// Adds up the steps of the stairs parts only; a straight of 60 m followed by stairs with 6 steps
// gives 6.
int StepsOf(const LevelDescription& level) {
  int steps = 0;
  for (const RoadPartDescription& part : level.road) steps += part.kind == RoadPartKind::Stairs ? part.steps : 0;
  return steps;
}

TEST_F(LevelBuilderTest, EveryShippedLevelRunsItsRoadPartsInOrderAndRegistersThem) {
  for (const std::filesystem::path& file : ListLevelFiles(kLevelsFolder).files) {
    SCOPED_TRACE(file.filename().string());
    const LevelFileResult loaded = LoadLevelFile(file);
    // Must come before the level is read, which is empty when the file could not be loaded.
    ASSERT_TRUE(loaded.Ok());
    const LevelDescription& description = *loaded.level;
    Level* level = Make(description);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(game::M_Level::I()->CurrentLevel.Get(), level);
    ASSERT_EQ(level->splines.size(), description.road.size());

    const game::RoadPartContainer* roads = game::RoadPartContainer::I();
    ASSERT_NE(roads, nullptr);
    // The sizes are made equal first, because the loop uses one index for the registered parts and
    // for the level's splines. Registration order therefore has to be road order.
    ASSERT_EQ(roads->objects.size(), description.road.size());
    for (std::size_t i = 0; i < roads->objects.size(); ++i) {
      const auto* part = dynamic_cast<const RoadPart*>(roads->objects[i].Get());
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->spline, level->splines[i]) << "road part " << i;
      EXPECT_EQ(part->transform().parent(), &roads->transform());
    }

    // A step compares the links' heights with its own: it stands at its top.
    const std::vector<game::Stair*> steps = level->GetComponentsInChildren<game::Stair>(true);
    // The layout is computed a second time, apart from the built objects, and serves as the
    // reference for where each step's top lies.
    const std::vector<ObjectPlacement> laidOut = LayOutLevel(description).steps;
    ASSERT_EQ(static_cast<int>(steps.size()), StepsOf(description));
    ASSERT_EQ(steps.size(), laidOut.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const game::Stair* step = steps[k];
      EXPECT_NEAR(step->transform().position().y, laidOut[k].position.y, 1e-4f) << "step " << k;
      ASSERT_NE(step->roadPart, nullptr);
      // Holds only while stairs come last on the road; a shipped level with stairs in the middle
      // would fail here.
      EXPECT_EQ(step->roadPart->spline, level->splines.back()) << "the stairs end each shipped road";
      EXPECT_TRUE(step->GetComponent<engine::Collider>()->isTrigger());
    }
    EXPECT_EQ(level->GetComponentsInChildren<game::FinishCollider>().size(), 1u);
    // Each placed object is built once, in its kind's container or as its own component.
    auto placed = [&](const char* kind) {
      std::size_t n = 0;
      // Counts the description's objects of one kind. Kinds with a container are compared with
      // what registered there; stars and throwers have none here and are searched for beneath the
      // level.
      for (const ObjectDescription& object : description.objects) n += object.kind == kind ? 1 : 0;
      return n;
    };
    EXPECT_EQ(game::ExampleContainer::I()->objects.size(), placed("example"));
    EXPECT_EQ(game::BlockerHolderContainer::I()->objects.size(), placed("blocker"));
    EXPECT_EQ(game::CollectableLinkContainer::I()->objects.size(), placed("link"));
    EXPECT_EQ(game::GongContainer::I()->objects.size(), placed("gong"));
    EXPECT_EQ(level->GetComponentsInChildren<game::StarCollectable>(true).size(), placed("star"));
    EXPECT_EQ(level->GetComponentsInChildren<game::BulletThrower>(true).size(), placed("thrower"));
  }
}

// A road of every kind but stairs; nothing stands on it past its first metres.
LevelDescription EveryKindOfRoad() {
  LevelDescription level;
  level.name = "Every kind of road";
  // The parts differ in which numbers they use: a straight needs only its length, while the curves
  // and hills leave the values they do not need at 0. The second hill has a negative height, so
  // the road also goes down.
  level.road = {{RoadPartKind::Straight, 20},
                {RoadPartKind::Right, 0, 60, 8},
                {RoadPartKind::Hill, 20, 0, 0, 4},
                {RoadPartKind::Left, 0, 90, 6},
                {RoadPartKind::Hill, 16, 0, 0, -3}};
  return level;
}

// What falls onto the road lands on its surface, the height of its spline,
// across its whole width, on curves and hills too.
TEST_F(LevelBuilderTest, TheRoadSurfaceIsSolidAtTheHeightOfItsSpline) {
  const LevelDescription description = EveryKindOfRoad();
  Level* level = Make(description);
  ASSERT_NE(level, nullptr);
  // The outer rays stay 5 cm inside the edge, so they land on the road and do not graze its
  // border. A road 5 m wide is tested at -2.45, 0 and 2.45.
  const float halfWidth = description.options.roadWidth * 0.5f - 0.05f;
  int rays = 0;
  for (const auto& spline : level->splines) {
    for (float d = 0.5f; d < spline->Length(); d += 0.75f) {
      const engine::RoadSample s = spline->Sample(d);
      // The direction across the road, taken from the spline's own frame so that it turns with the
      // curves. With up along +y and the tangent along +z it points along +x.
      const engine::Vector3 right = glm::normalize(glm::cross(s.up, s.tangent));
      for (float offset : {-halfWidth, 0.0f, halfWidth}) {
        // Leaves out the points at 0.5 and 1.25 on the first part; 2.0 is the first one tested.
        if (spline == level->splines.front() && d < 2.0f) continue;  // the finish line stands there
        const engine::Vector3 surface = s.position + right * offset;
        engine::RaycastHit hit;
        // The ray starts 3 m above the expected surface and reaches 7 m below it, so a road at the
        // wrong height is still hit and reported with its distance.
        ASSERT_TRUE(engine::Physics::Raycast(surface + engine::Vector3(0, 3, 0), {0, -1, 0}, hit, 10.0f))
            << "distance " << d << ", offset " << offset;
        EXPECT_FALSE(hit.collider->isTrigger());
        EXPECT_NEAR(hit.point.y, surface.y, 0.01f) << "distance " << d << ", offset " << offset;
        ++rays;
      }
    }
  }
  // Guards the loops themselves: with no splines, or very short ones, they would pass without
  // having tested anything.
  EXPECT_GT(rays, 250) << "a ray every 0.75 m, at both edges and the middle";
}

// The world around the road is drawn and nothing more: no collider and no
// body in it, so it changes nothing of the play. The level's theme sets the
// sky's colour and the fog; the sky stays around the camera; the steps carry
// their numbers and rise in colour.
TEST_F(LevelBuilderTest, TheWorldAroundTheRoadIsDrawnOnlyAndTheStepsCount) {
  const LevelFileResult file = ParseLevelText(R"({ "name": "World", "options": { "theme": "snow" },
    "road": [ { "kind": "straight", "length": 60 }, { "kind": "stairs", "steps": 6 } ],
    "finish": { "distance": 60 } })",
                                              "world.json");
  ASSERT_TRUE(file.Ok()) << testing::PrintToString(file.errors);
  Level* level = Make(*file.level);
  ASSERT_NE(level, nullptr);
  const ThemeLook& snow = ThemeLookOf("snow");

  engine::Transform* world = level->transform().Find("World");
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->gameObject().GetComponentsInChildren<engine::Collider>(true).empty());
  const std::vector<engine::MeshRenderer*> drawn = world->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
  EXPECT_GE(drawn.size(), 4u) << "the sky, the ground and the stretches of scenery";
  // The upper bound keeps the scenery merged: one mesh for each tree or rock would soon go past
  // it.
  EXPECT_LE(drawn.size(), 8u) << "a few meshes for the whole of a 90 m road";
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->backgroundColor(), snow.sky.horizon);
  engine::Transform* sky = world->Find("Sky");
  ASSERT_NE(sky, nullptr);
  // Moves the camera well away from where it was, so the sky can match it only by following. One
  // frame is enough, and the positions must be equal, not just close.
  camera->transform().SetPosition({3.0f, 9.0f, 40.0f});
  RunFrames(1);
  EXPECT_EQ(sky->position(), camera->transform().position());

  const std::vector<game::Stair*> steps = level->GetComponentsInChildren<game::Stair>(true);
  ASSERT_EQ(steps.size(), 6u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::vector<engine::TextMesh*> numbers = steps[i]->gameObject().GetComponentsInChildren<engine::TextMesh>(true);
    ASSERT_EQ(numbers.size(), 2u) << "step " << i;
    // Steps are numbered from 1 while the index starts at 0, so the first step reads "1" on both
    // of its texts. StepColor below takes the index itself.
    for (const engine::TextMesh* number : numbers) EXPECT_EQ(number->text(), std::to_string(i + 1));
    const engine::MeshRenderer* box = steps[i]->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->mesh()->colors.empty());
    EXPECT_EQ(box->mesh()->colors.front(), StepColor(snow, static_cast<int>(i))) << "step " << i;
  }
}

TEST_F(LevelBuilderTest, AnObjectOfAKindWithoutATemplateIsLeftOutWithOneLine) {
  LevelDescription description = EveryKindOfRoad();
  description.objects.push_back({"windmill", 10, 0, {}});
  description.objects.push_back({"example", 12, 1, {}});
  const std::string line = "LevelBuilder: \"Every kind of road\": objects[0]: no template for kind \"windmill\"; left out";
  // Drops what building the scene logged, so the comparison below sees only the lines from making
  // the template.
  log.Clear();
  const engine::Template<Level> level = LevelTemplate(description);
  // Compares the whole log, not just one line in it, so a second message would fail too. The
  // windmill was added first and is therefore objects[0].
  EXPECT_EQ(log.Lines(), std::vector<std::string>{line});
  // Cleared again to tell the two stages apart: instantiating the finished template must add no
  // line.
  log.Clear();
  ASSERT_NE(Make(level), nullptr);
  EXPECT_EQ(game::ExampleContainer::I()->objects.size(), 1u) << "the example still stands";
  EXPECT_TRUE(log.Lines().empty()) << "the line comes once, when the template is made";
}

// A blocker's cutter stands where its footprint says; pick-ups keep their values.
TEST_F(LevelBuilderTest, BlockersAndPickUpsAreBuiltFromTheirFields) {
  const LevelFileResult file = ParseLevelText(R"({ "name": "Objects", "options": { "roadWidth": 5 },
    "road": [ { "kind": "straight", "length": 60 }, { "kind": "stairs", "steps": 2, "stepHeight": 0.5, "stepDepth": 4 } ],
    "finish": { "distance": 60 },
    "objects": [
      { "kind": "blocker", "distance": 20, "offset": -2.5, "width": 10, "height": 12, "removal": "rest" },
      { "kind": "blocker", "distance": 30, "offset": 2.5, "reach": "left", "holder": "rest-horizontal", "height": 14, "height2": 6 },
      { "kind": "link", "distance": 10, "offset": 1, "count": 3 },
      { "kind": "star", "distance": 40, "offset": -1 } ] })",
                                              "objects.json");
  ASSERT_TRUE(file.level) << file.errors.front();
  ASSERT_NE(Make(*file.level), nullptr);
  const auto& holders = game::BlockerHolderContainer::I()->objects;
  ASSERT_EQ(holders.size(), 2u);
  struct Expected {
    engine::Vector3 tip;  // where the cutter's own origin sits: the end of the last bar
    game::Blocker::RemovalType removal;
  };
  // The tips agree with a quarter metre per unit of width and height. First blocker: -2.5 + 10 / 4
  // = 0 across and 12 / 4 = 3 up. Second: (14 - 6) / 4 = 2 up, with the bar reaching left from 2.5
  // to 0.5. The z is the distance itself, as the road is one straight. The second blocker names no
  // removal and gets Single.
  const Expected expected[] = {{{0.0f, 3.0f, 20.0f}, game::Blocker::RemovalType::Rest},
                               {{0.5f, 2.0f, 30.0f}, game::Blocker::RemovalType::Single}};
  // Relies on the holders registering in the order of the file; the size check above keeps the
  // index within expected.
  for (std::size_t i = 0; i < holders.size(); ++i) {
    auto* holder = static_cast<game::BlockerHolder*>(holders[i].Get());
    ASSERT_NE(holder, nullptr);
    game::Blocker* blocker = holder->blocker.Get();
    ASSERT_NE(blocker, nullptr);
    const engine::Vector3 at = blocker->transform().position();
    EXPECT_NEAR(at.x, expected[i].tip.x, 1e-3f) << i;
    EXPECT_NEAR(at.y, expected[i].tip.y, 1e-3f) << i;
    EXPECT_NEAR(at.z, expected[i].tip.z, 1e-3f) << i;
    EXPECT_EQ(blocker->removalType, expected[i].removal) << i;
  }
  const auto& pickups = game::CollectableLinkContainer::I()->objects;
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(static_cast<game::CollectableLink*>(pickups[0].Get())->count, 3);
  // The star has no container to ask, so the scene is searched for it.
  EXPECT_NE(engine::FindObjectOfType<game::StarCollectable>(), nullptr);
}

}  // namespace
}  // namespace content::test
