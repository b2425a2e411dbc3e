#pragma once
// What stands beside a level's road in its world's look (Themes.h): the
// props scattered on both sides, a row of posts along each edge, flags at
// the finish, and the ground under it all. Built once per level template
// from the road's layout; shared by every instance; nothing of it is solid
// and none of it reaches the game's randomness (it has its own, seeded by
// the level's name), so it changes nothing of the play.
//
// Nothing stands on the road or its bank: every piece keeps its own room
// (its radius and a margin) clear of the foot of the bank of every stretch
// of road, not only the stretch it was placed beside, since a bend can bring
// another stretch close.
//
// The pieces are baked into one mesh per kSceneryChunk metres of road, their
// colours in the vertices: a few draw calls, and the stretches out of view
// or past the fog are left out of the frame whole.
#include <cstddef>
#include <vector>

#include "content/levels/LevelLayout.h"
#include "content/scene/Themes.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

inline constexpr float kSceneryChunk = 40.0f;  // metres of road per scenery mesh
inline constexpr float kSceneryBefore = 20.0f;  // metres of scenery before the road's start
inline constexpr float kSceneryAfter = 60.0f;   // and past its end

// Where the road is, for keeping clear of it.
class RoadClearance {
 public:
  RoadClearance(const RoadLayout& road);
  // Metres on the ground from `point` to the nearest foot of the road's
  // bank; negative on the road or its bank.
  float Room(const engine::Vector3& point) const;

 private:
  struct Sample {
    engine::Vector2 xz{0.0f};
    float reach = 0;  // from the road's middle to the foot of its bank
  };
  std::vector<Sample> m_samples;
};

struct SceneryPiece {
  engine::Vector3 position{0.0f};  // its foot, on the ground
  float radius = 0;                // metres it takes around its foot
  float distance = 0;              // along the road where it was placed
};

struct Scenery {
  std::vector<engine::Mesh> chunks;  // in road order; some may be empty
  std::vector<SceneryPiece> pieces;  // everything in the chunks, for the checks
  engine::Mesh ground;               // the plane under it all, well past the road's ends
};

Scenery BuildScenery(const LevelLayout& layout, const ThemeLook& look, unsigned seed);

// The seed of a level's scenery and sky, from its name.
unsigned ScenerySeed(const std::string& levelName);

}  // namespace content
