/*
 * Loads two level files from disk and checks the placements that LayOutLevel derives from them.
 * Load turns a file name into a LevelDescription, and each test compares the resulting LevelLayout
 * with figures worked out by hand or summed from that description. The expected numbers therefore
 * depend on the contents of the JSON files, and editing a level can require editing its test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLayout.h"
#include "tests/support/ExpectNear.h"

namespace content {
namespace {

using engine::Vector3;

const std::filesystem::path kLevels = SWAYSTACK_LEVELS_DIR;

using test_support::ExpectNear;

// A load error is recorded as a failure but does not stop the test, which goes on with an empty
// level. ASSERT_TRUE cannot be used here because it needs a function returning void.
LevelDescription Load(const char* name) {
  const LevelFileResult result = LoadLevelFile(kLevels / name);
  EXPECT_TRUE(result.Ok()) << testing::PrintToString(result.errors);
  return result.level.value_or(LevelDescription{});
}

TEST(LevelLayoutTest, TheFirstLevelPlacesItsStepsFinishAndObjectsOnTheStraight) {
  const LevelDescription level = Load("01-first-steps.json");
  const LevelLayout layout = LayOutLevel(level);
  ASSERT_EQ(layout.road.Splines().size(), level.road.size());

  // Ten steps from 150 m on, each 5 m deep and 0.5 m higher than the last.
  ASSERT_EQ(layout.steps.size(), 10u);
  for (std::size_t i = 0; i < layout.steps.size(); ++i) {
    const ObjectPlacement& step = layout.steps[i];
    const float n = static_cast<float>(i);
    EXPECT_EQ(step.kind, "stair");
    EXPECT_EQ(step.part, 1u);
    EXPECT_EQ(step.fields.Integer("step"), static_cast<int>(i));
    // The position is the middle of the step's top face: step 0 spans z 150 to 155, so it sits at
    // y 0.5, z 152.5, and step 9 at y 5, z 197.5.
    ExpectNear(step.position, {0, 0.5f * (n + 1), 152.5f + 5 * n}, 1e-4f);
    ExpectNear(step.fields.Vector("size"), {5, 0.5f * (n + 1), 5}, 1e-6f);
  }

  EXPECT_EQ(layout.finish.kind, "finish");
  EXPECT_EQ(layout.finish.part, 1u);  // at the start of the stairs
  ExpectNear(layout.finish.position, {0, 0, 150}, 1e-4f);
  EXPECT_DOUBLE_EQ(layout.finish.fields.Number("width"), 5);

  ASSERT_EQ(layout.objects.size(), level.objects.size());
  for (std::size_t i = 0; i < layout.objects.size(); ++i) {
    const ObjectDescription& object = level.objects[i];
    const ObjectPlacement& placed = layout.objects[i];
    EXPECT_EQ(placed.kind, object.kind);
    EXPECT_EQ(placed.fields, object.fields);
    // Offset maps straight to x and distance to z only while the objects stand on level road
    // heading along +z from the origin.
    ExpectNear(placed.position, {object.offset, 0, object.distance}, 1e-4f);
  }
}

TEST(LevelLayoutTest, TheHillsLiftTheStairsOfTheLastLevel) {
  const LevelDescription level = Load("12-final-climb.json");
  float rise = 0;
  // Only hills change the road's height, so their rises add up to the height at the foot of the
  // stairs.
  for (const RoadPartDescription& part : level.road) rise += part.kind == RoadPartKind::Hill ? part.rise : 0;
  const LevelLayout layout = LayOutLevel(level);
  ASSERT_EQ(layout.steps.size(), 20u);
  EXPECT_NEAR(layout.steps.front().position.y, rise + 0.5f, 1e-4f);
  EXPECT_NEAR(layout.steps.back().position.y, rise + 10.0f, 1e-4f);
  // The finish stands on the road, at its height there.
  EXPECT_NEAR(layout.finish.position.y, rise, 1e-4f);
}

}  // namespace
}  // namespace content
