#pragma once
// How a road part is drawn in a world's look (Themes.h): the slab in its
// asphalt, a line along each edge, kerb blocks beside the edges by turns of
// two colours, and a bank from the kerb down to the ground, so a road up a
// hill stands on an embankment instead of floating over the grass. Nothing
// of this is solid: the road's colliders are the level builder's.
#include "content/scene/Themes.h"
#include "engine/render/Mesh.h"
#include "engine/spline/RoadSpline.h"

namespace content {

// The height of the ground plane around every road (under the road's drawn
// slab, which is 0.3 m thick).
inline constexpr float kGroundLevel = -0.6f;
inline constexpr float kKerbWidth = 0.35f;   // metres beside each edge
inline constexpr float kKerbHeight = 0.07f;  // metres over the road
inline constexpr float kKerbBlock = 1.0f;    // metres of one block of one colour
inline constexpr float kBankRun = 1.3f;      // metres out for each metre down

// Metres from the road's middle to the foot of its bank, for a road whose
// surface stands at `roadHeight`: where scenery may begin.
float RoadReach(float roadWidth, float roadHeight);

// The drawn road of one part, coloured in its vertices; `start` is the part's
// distance along the whole road, so the kerbs' turns run on from part to part.
engine::Mesh RoadMesh(const engine::RoadSpline& spline, float width, float start, const ThemeLook& look);

}  // namespace content
