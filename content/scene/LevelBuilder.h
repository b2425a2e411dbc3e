#pragma once
// A level template from a level's description (docs/levels.md), laid out by
// LayOutLevel. What one instance holds:
//   "Level"                 Level (made current on creation)
//     "Containers"          ContainerHolder, and every container of the
//                           level-object registry (LevelContainers() of
//                           ObjectKindTable.h), created before anything that
//                           registers in them
//     "Road"                one "RoadPart_<i>" per road part, in running order:
//                           RoadPart with the part's spline, the drawn road
//                           slab, static box colliders whose tops are the
//                           road surface and, on stairs, the steps, each
//                           built by the "stair" kind's row
//     "Finish"              built by the "finish" kind's row
//     "Objects"             the level's own objects, each built by the row of
//                           its kind in GameKinds()
//     "World"               the look of the level's world (Themes.h), nothing
//                           of it solid: "Sky" (unlit, around the camera),
//                           "Ground", "RunUp" (the road drawn on behind its
//                           start), and "Scenery" with one "Stretch_<i>"
//                           per kSceneryChunk of road (Scenery.h); the
//                           level's WorldLook sets the light and the fog
// Road parts and objects move under their containers as they register.
//
// An object of a kind that has no builder (or that the road lays itself) is
// left out, with one log line when the template is made:
//   LevelBuilder: "<level>": objects[<i>]: no template for kind "<kind>"; left out
// The level's options (its own speed, an enemy) are not read here, but for
// its theme: the one its file names, or the one of its `place` in the order
// of play (0 for the first file; LevelThemes.h).
#include <cstddef>

#include "content/levels/LevelDescription.h"
#include "engine/core/Template.h"
#include "game/base/Level.h"

namespace content {

// Metres of solid ground under the road surface.
inline constexpr float kRoadGroundDepth = 1.0f;
// Length of one ground box on a curve or hill, metres along the road.
inline constexpr float kRoadGroundPiece = 1.0f;

engine::Template<game::Level> LevelTemplate(const LevelDescription& level, std::size_t place = 0);

}  // namespace content
