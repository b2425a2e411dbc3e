#pragma once
// A level template from a level's description (docs/levels.md), laid out by
// LayOutLevel. What one instance holds:
//   "Level"                 Level (made current on creation)
//     "Containers"          ContainerHolder, and the six containers of the
//                           level-object registry, created before anything
//                           that registers in them
//     "Road"                one "RoadPart_<i>" per road part, in running order:
//                           RoadPart with the part's spline, the drawn road
//                           slab, static box colliders whose tops are the
//                           road surface and, on stairs, the steps
//                           ("Step_<i>", standing at the middle of its top
//                           face, the height its Stair compares links with:
//                           a trigger the size of the step below it and a
//                           solid "StepTop" to land on)
//     "Finish"              "FinishLine" (FinishCollider on a trigger across
//                           the road) and "FinishBanner" (what shows, and
//                           stays when the line switches itself off)
//     "Objects"             the level's own objects, each of a kind the
//                           builder knows ("example": a box standing on the
//                           road)
// Road parts and objects move under their containers as they register.
//
// An object of a kind the builder has no template for is left out, with one
// log line when the template is made:
//   LevelBuilder: "<level>": objects[<i>]: no template for kind "<kind>"; left out
// The level's options (its own speed, an enemy) are not read here.
#include "content/levels/LevelDescription.h"
#include "engine/core/Template.h"
#include "game/base/Level.h"
#include "game/base/LevelObject.h"

namespace content {

// Metres of solid ground under the road surface.
inline constexpr float kRoadGroundDepth = 1.0f;
// Length of one ground box on a curve or hill, metres along the road.
inline constexpr float kRoadGroundPiece = 1.0f;
// Thickness of a step's solid top, metres.
inline constexpr float kStepTopThickness = 0.1f;
// Height of the finish line's trigger above the road, metres.
inline constexpr float kFinishHeight = 4.0f;

engine::Template<game::Level> LevelTemplate(const LevelDescription& level);

// The "example" kind on its own, a box of `size` metres standing on its
// origin: the registry's template for that kind.
engine::Template<game::LevelObject> ExampleTemplate(const engine::Vector3& size = engine::Vector3(1.0f));

}  // namespace content
