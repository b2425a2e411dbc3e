#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLayout.h"
#include "content/levels/LevelThemes.h"
#include "content/scene/RoadLook.h"
#include "content/scene/Scenery.h"
#include "content/scene/SceneryShapes.h"
#include "content/scene/Themes.h"
#include "content/templates/ChainTemplates.h"
#include "game/level_objects/blocker/BlockerLook.h"

namespace content::test {
namespace {

using engine::Color;
using engine::Vector3;

const std::filesystem::path kLevels = SWAYSTACK_LEVELS_DIR;

// Apart enough to tell at a glance on a phone: the length of the difference
// in red, green and blue, each 0 to 1.
constexpr float kApart = 0.3f;

float Distance(const Color& a, const Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Shipped {
  std::string file;
  LevelDescription level;
  std::size_t place = 0;
};

std::vector<Shipped> ShippedLevels() {
  std::vector<Shipped> levels;
  const std::vector<std::filesystem::path> files = ListLevelFiles(kLevels).files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    LevelFileResult result = LoadLevelFile(files[i]);
    EXPECT_TRUE(result.Ok()) << files[i];
    if (result.level) levels.push_back({files[i].filename().string(), *result.level, i});
  }
  return levels;
}

TEST(Themes, EveryThemeNameHasALookInTheSameOrder) {
  const std::vector<std::string>& names = ThemeNames();
  const std::vector<ThemeLook>& looks = ThemeLooks();
  ASSERT_EQ(looks.size(), names.size());
  ASSERT_GE(looks.size(), 3u) << "at least three worlds";
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(looks[i].name, names[i]);
    EXPECT_EQ(&ThemeLookOf(names[i]), &looks[i]);
    EXPECT_FALSE(looks[i].props.empty()) << names[i];
  }
  EXPECT_EQ(&ThemeLookOf("no such world"), &looks.front());
}

// Each pair of neighbouring worlds differs in its sky and its ground: a player
// sees the change.
TEST(Themes, NeighbouringWorldsLookDifferent) {
  const std::vector<ThemeLook>& looks = ThemeLooks();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const ThemeLook& a = looks[i];
    const ThemeLook& b = looks[(i + 1) % looks.size()];
    EXPECT_GT(Distance(a.sky.horizon, b.sky.horizon) + Distance(a.sky.top, b.sky.top), kApart) << a.name << b.name;
    EXPECT_GT(Distance(a.ground, b.ground), kApart) << a.name << " and " << b.name;
  }
}

// The chains run on the road and the steps: their links must stand out there
// on every world, the player's from the enemy's too; and the cutters' red
// must stay the only red by the road, so that it still means a cut.
TEST(Themes, TheChainsAndTheCuttersStandApartOnEveryWorld) {
  const ChainLook player = PlayerLook();
  const ChainLook enemy = EnemyLook();
  for (const Color& mine : {player.linkA, player.linkB}) {
    for (const Color& theirs : {enemy.linkA, enemy.linkB}) EXPECT_GT(Distance(mine, theirs), kApart);
  }
  for (const ThemeLook& look : ThemeLooks()) {
    SCOPED_TRACE(look.name);
    std::vector<Color> underfoot = {look.asphalt};
    for (int step = 0; step < kShadedSteps; ++step) underfoot.push_back(StepColor(look, step));
    for (const Color& link : {player.linkA, player.linkB, enemy.linkA, enemy.linkB}) {
      for (std::size_t k = 0; k < underfoot.size(); ++k) {
        EXPECT_GT(Distance(link, underfoot[k]), kApart) << (k == 0 ? "the road" : "step " + std::to_string(k - 1));
      }
    }
    std::vector<Color> beside = {look.asphalt, look.ground, look.bank, look.kerbs[0], look.kerbs[1],
                                 look.edgeLine, look.edge.main, look.edge.second, look.flag, look.sky.horizon,
                                 look.sky.hills};
    for (const PropRule& prop : look.props) beside.insert(beside.end(), {prop.main, prop.second});
    for (const Color& colour : beside) {
      EXPECT_GT(Distance(game::looks::kWarningRed, colour), kApart)
          << colour.r << ", " << colour.g << ", " << colour.b;
    }
  }
}

TEST(Themes, StepsShadeFromTheFootTowardTheTop) {
  for (const ThemeLook& look : ThemeLooks()) {
    SCOPED_TRACE(look.name);
    // The even steps walk from the foot's colour to the top's; each odd one is lighter than the step below it.
    EXPECT_EQ(StepColor(look, 0), look.stepFoot);
    const int top = kShadedSteps % 2 == 0 ? kShadedSteps - 2 : kShadedSteps - 1;
    float before = 0.0f;
    for (int step = 2; step <= top; step += 2) {
      const float from = Distance(StepColor(look, step), look.stepFoot);
      EXPECT_GT(from, before) << "step " << step;
      before = from;
    }
    for (int step = 1; step + 1 < kShadedSteps; step += 2) {
      const Color odd = StepColor(look, step);
      EXPECT_GT(odd.r + odd.g + odd.b, StepColor(look, step - 1).r + StepColor(look, step - 1).g +
                                           StepColor(look, step - 1).b)
          << "step " << step;
    }
    // Past the longest stairs the shade stays where it is.
    EXPECT_EQ(StepColor(look, kShadedSteps + 6), StepColor(look, kShadedSteps)) << "beyond the shaded steps";
  }
}

// The clearance check against the road, done here on its own terms: the
// road sampled every 10 cm, and each piece's distance from it on the ground.
float DistanceFromRoad(const RoadLayout& road, const Vector3& point, float& heightThere) {
  float nearest = 1e9f;
  for (float d = 0.0f; d <= road.Length(); d += 0.1f) {
    const Vector3 p = road.PlaceOnRoad(d).position;
    const float distance = std::hypot(point.x - p.x, point.z - p.z);
    if (distance < nearest) {
      nearest = distance;
      heightThere = p.y;
    }
  }
  return nearest;
}

TEST(Scenery, NothingStandsOnTheRoadItsKerbsOrItsBankOnAnyShippedLevel) {
  for (const Shipped& shipped : ShippedLevels()) {
    SCOPED_TRACE(shipped.file);
    const LevelLayout layout = LayOutLevel(shipped.level);
    const ThemeLook& look = ThemeLookOf(ThemeOf(shipped.level, shipped.place));
    const Scenery scenery = BuildScenery(layout, look, ScenerySeed(shipped.level.name));
    ASSERT_GT(scenery.pieces.size(), 100u);
    int checked = 0;
    for (const SceneryPiece& piece : scenery.pieces) {
      if (checked++ % 4 != 0) continue;  // a quarter of them, spread along the road, keeps the test quick
      float height = 0.0f;
      const float distance = DistanceFromRoad(layout.road, piece.position, height);
      const float reach = RoadReach(layout.road.Width(), height);
      EXPECT_GE(distance - piece.radius, reach - 0.05f)
          << "a piece at " << piece.position.x << ", " << piece.position.z << " (" << piece.distance
          << " m along) reaches within " << reach - (distance - piece.radius) << " m of the road";
      EXPECT_NEAR(piece.position.y, kGroundLevel, 0.05f) << "stands on the ground";
    }
  }
}

// Trees, rocks and posts stream past along the whole road on both sides, so
// the speed shows everywhere; they are baked into a few meshes, one for each
// kSceneryChunk of road, and the same level always gets the same scenery.
TEST(Scenery, StreamsAlongTheWholeRoadOnBothSidesInAFewMeshes) {
  for (const Shipped& shipped : ShippedLevels()) {
    SCOPED_TRACE(shipped.file);
    const LevelLayout layout = LayOutLevel(shipped.level);
    const ThemeLook& look = ThemeLookOf(ThemeOf(shipped.level, shipped.place));
    const Scenery scenery = BuildScenery(layout, look, ScenerySeed(shipped.level.name));
    const float length = layout.road.Length();
    EXPECT_LE(scenery.chunks.size(),
              static_cast<std::size_t>(std::ceil((length + kSceneryBefore + kSceneryAfter) / kSceneryChunk)) + 1);
    for (float from = 0.0f; from + 20.0f <= length; from += 20.0f) {
      int left = 0, right = 0;
      for (const SceneryPiece& piece : scenery.pieces) {
        if (piece.distance < from || piece.distance >= from + 20.0f) continue;
        const RoadPlacement at = layout.road.PlaceOnRoad(piece.distance);
        const Vector3 side = at.rotation * Vector3(1, 0, 0);
        (glm::dot(piece.position - at.position, side) > 0.0f ? right : left)++;
      }
      EXPECT_GE(left, 4) << "left of " << from << " to " << from + 20 << " m";
      EXPECT_GE(right, 4) << "right of " << from << " to " << from + 20 << " m";
    }
    const Scenery again = BuildScenery(layout, look, ScenerySeed(shipped.level.name));
    ASSERT_EQ(again.pieces.size(), scenery.pieces.size());
    for (std::size_t i = 0; i < scenery.chunks.size(); ++i) {
      EXPECT_EQ(again.chunks[i].positions, scenery.chunks[i].positions) << "stretch " << i;
      EXPECT_EQ(again.chunks[i].colors, scenery.chunks[i].colors) << "stretch " << i;
    }
  }
}

// Every piece carries its colours, so one white paint draws them all.
TEST(Scenery, EveryMeshCarriesItsColoursInItsVertices) {
  for (const ThemeLook& look : ThemeLooks()) {
    SCOPED_TRACE(look.name);
    for (const PropRule& rule : look.props) {
      const engine::Mesh mesh = PropMesh(rule);
      EXPECT_TRUE(mesh.Problem().empty()) << mesh.Problem();
      EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
      EXPECT_GT(mesh.TriangleCount(), 0u);
      EXPECT_LE(mesh.TriangleCount(), 400u) << "a prop is a few dozen triangles";
    }
    const engine::Mesh sky = SkyMesh(look.sky, 450.0f, 7);
    EXPECT_TRUE(sky.Problem().empty()) << sky.Problem();
    EXPECT_EQ(sky.colors.size(), sky.positions.size());
    // The sky's foot is the fog's colour, where the farthest ground fades into it.
    float lowest = 1e9f;
    Color atFoot;
    for (std::size_t i = 0; i < sky.positions.size(); ++i) {
      if (sky.positions[i].y < lowest) {
        lowest = sky.positions[i].y;
        atFoot = sky.colors[i];
      }
    }
    EXPECT_LT(Distance(atFoot, look.sky.horizon), 1e-3f);
  }
}

}  // namespace
}  // namespace content::test
