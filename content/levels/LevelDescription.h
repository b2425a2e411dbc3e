#pragma once
// A level as its file describes it (docs/levels.md): plain data, already
// checked by the loader (LevelFile.h), turned into world space by
// RoadLayout.h and LevelLayout.h.
//
// Everything on the road is placed by its distance in metres from the road's
// start and a sideways offset in metres along the road's right vector (the
// right side is positive). Distances count each road part by its nominal
// length (NominalLength below), so a designer can add them up by hand.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/ObjectFields.h"

namespace content {

struct LevelOptions {
  bool enemy = false;          // two-chain mode: a second chain, the enemy, runs the same road
  std::optional<float> speed;  // the chains' forward speed in m/s; empty: the game's own
  float roadWidth = 5;         // metres; bounds the offsets and the road's distance from itself
  std::optional<std::string> theme;  // one of ThemeNames() (LevelThemes.h); empty: the one of the level's place
};

enum class RoadPartKind { Straight, Left, Right, Hill, Stairs };

// The word a level file uses for the kind ("straight", "left", ...).
std::string_view RoadPartKindName(RoadPartKind kind);

// One piece of road; each becomes one road part with its own spline. Only the
// fields of its kind are meaningful.
struct RoadPartDescription {
  RoadPartKind kind = RoadPartKind::Straight;
  float length = 0;      // straight, hill: metres along the heading (a hill's horizontal run)
  float angle = 0;       // left, right: degrees the heading turns
  float radius = 0;      // left, right: metres from the turn's centre to the road's middle
  float rise = 0;        // hill: metres up from start to end; negative goes down
  int steps = 0;         // stairs: number of steps
  float stepHeight = 0;  // stairs: metres each step's top stands above the one before
  float stepDepth = 0;   // stairs: metres of road each step covers
};

// The length that distances along the road count for the part: a straight's
// or hill's length, a curve's arc (radius times angle in radians), the
// stairs' steps times their depth.
float NominalLength(const RoadPartDescription& part);

struct FinishDescription {
  float distance = 0;  // metres along the road, at or before the start of the stairs
};

// A level object placed on the road, of a kind registered in ObjectKinds.h.
struct ObjectDescription {
  std::string kind;
  float distance = 0;   // metres along the road
  float offset = 0;     // metres to the right of the road's middle (negative: left)
  ObjectFields fields;  // every field the kind declares, defaults filled in
};

struct LevelDescription {
  std::string name;
  LevelOptions options;
  std::vector<RoadPartDescription> road;  // in running order, starting at the origin heading +z
  FinishDescription finish;
  std::vector<ObjectDescription> objects;  // in file order
};

}  // namespace content
