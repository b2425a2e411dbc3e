#pragma once
// What each world of content/levels/LevelThemes.h looks like: one look per
// theme name, in the same order, each plain data. The level builder draws a
// level's sky, ground, road edge, scenery and stairs from its look, and the
// level carries the light and fog of it (game/visuals/WorldLook.h).
//
// Colours that must stay apart on every look (tests/content/scene/ThemesTest):
// the chains' own (the player's orange, the enemy's blue and violet) from the
// road and the steps they run on, and the cutters' warning red from the road,
// the ground and everything beside the road, so that red still means a cut.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace content {

// The shapes that stand beside the road, each built by code in a few dozen
// triangles (SceneryShapes.h).
enum class PropShape {
  RoundTree,  // a trunk and a ball of leaves
  PineTree,   // a trunk and three cones, the top one capped in `second`
  Bush,       // a cluster of three balls
  Rock,       // a squat, lumpy boulder
  Cactus,     // a column with two arms
  Crystal,    // a cluster of tall pointed prisms
  Snowman,    // three balls and a hat
  Patch,      // a flat disc on the ground, a shade off the ground's colour
};

// One kind of prop, scattered along both sides of the road.
struct PropRule {
  PropShape shape = PropShape::Rock;
  engine::Color main{1, 1, 1, 1};    // the leaves, the body
  engine::Color second{1, 1, 1, 1};  // the trunk, the cap, the hat
  float every = 10.0f;    // metres of road per prop on each side, on average
  float nearest = 4.0f;   // metres beyond the foot of the road's bank, at the least
  float farthest = 20.0f; // and at the most
  float smallest = 0.8f;  // sizes, as factors of the shape's own
  float largest = 1.3f;
};

// What stands in a row along both edges, closest to the road: it streams
// past fastest, so it shows the speed best.
enum class EdgeStyle {
  Fence,  // posts joined by two rails
  Poles,  // posts alone, each with a band of `second` at its top
  Lamps,  // tall posts with a glowing lamp at the top
};

struct EdgeRow {
  EdgeStyle style = EdgeStyle::Fence;
  engine::Color main{1, 1, 1, 1};
  engine::Color second{1, 1, 1, 1};
  float every = 2.5f;   // metres between posts
  float beyond = 0.6f;  // metres beyond the foot of the road's bank
  float height = 1.0f;  // metres
};

// A dome around the camera, drawn unlit behind everything: a gradient from
// the horizon up, a ring of far hills, clouds and (some looks) a low sun.
enum class HillStyle { Rolling, Mesas, Peaks };

struct SkyLook {
  engine::Color top{0.3f, 0.6f, 0.95f, 1};      // straight up
  engine::Color horizon{0.8f, 0.9f, 1.0f, 1};   // at the horizon; far things fade into it (the fog)
  engine::Color hills{0.5f, 0.7f, 0.6f, 1};
  HillStyle hillStyle = HillStyle::Rolling;
  float hillHeight = 1.0f;  // as a factor of the style's own
  engine::Color clouds{1, 1, 1, 1};
  int cloudCount = 10;
  bool sun = false;  // a disc low over the horizon ahead
  engine::Color sunColor{1, 1, 0.9f, 1};
  float fogStart = 60.0f;  // metres from the camera
  float fogEnd = 160.0f;
};

struct ThemeLook {
  std::string name;  // as in ThemeNames()
  SkyLook sky;
  // The sun's light and the ambient light from the sky and the ground.
  engine::Color light{1.0f, 0.97f, 0.92f, 1};
  float lightIntensity = 1.0f;
  engine::Color ambientSky{0.66f, 0.72f, 0.86f, 1};
  engine::Color ambientGround{0.46f, 0.40f, 0.42f, 1};
  engine::Color ground{0.48f, 0.80f, 0.40f, 1};
  // The road: its surface, the lines along its edges, the kerb blocks beside
  // them by turns, and the bank down from the kerb to the ground.
  engine::Color asphalt{0.36f, 0.40f, 0.55f, 1};
  engine::Color edgeLine{0.97f, 0.97f, 1.0f, 1};
  engine::Color kerbs[2] = {{1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 1}};
  engine::Color bank{0.40f, 0.66f, 0.33f, 1};
  // The steps from the foot to the top of the stairs, and the numbers on them.
  engine::Color stepFoot{0.98f, 0.92f, 0.70f, 1};
  engine::Color stepTop{0.70f, 0.90f, 0.98f, 1};
  engine::Color stepNumber{0.27f, 0.15f, 0.30f, 1};
  engine::Color flag{1.0f, 0.82f, 0.16f, 1};  // the finish's flags
  EdgeRow edge;
  std::vector<PropRule> props;
};

// One per name of ThemeNames(), in its order.
const std::vector<ThemeLook>& ThemeLooks();
// The look of a theme name; the first one for a name that has none (the
// loader refuses such names, so only code can ask for one).
const ThemeLook& ThemeLookOf(std::string_view name);

// Steps from the foot's colour to the top's: the longest stairs of the
// campaign; a shorter staircase stops on the way, so the same colour means
// the same height on every level.
inline constexpr int kShadedSteps = 20;

// The colour of step `step` (0 at the foot): the climb shows how far it came;
// every other step is lighter, so each one reads on its own.
engine::Color StepColor(const ThemeLook& look, int step);

}  // namespace content
