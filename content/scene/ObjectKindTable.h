#pragma once
// The game side of every kind of level object: one row per kind, by the
// names of the game-free kinds in content/levels/ObjectKinds.cpp (what a
// level file may say) and in the same order. A row says what the game makes
// of a placed object of its kind:
//   containers  the registry's containers its objects register in, by their
//               LevelObject::Type (none for kinds that register nowhere, the
//               stars and throwers); every level makes them before anything
//               that registers in them
//   prepare     run once per level template: makes what the level's objects
//               of the kind share (their paints) and returns the builder of
//               one object, from its placement and the fields the loader
//               checked and filled
//   prefabs     gives the game scene's templates what the kind's objects
//               make in play (a thrower's bullets); most kinds give none
//   bot         what the kind means to a player steering past it, for the
//               bot's look ahead: its role now (avoid, take or ignore, turning
//               to ignore once it is struck or taken), what it throws, and
//               where its shots fly
// The kind's own code (its components, its look, its builder from game
// values) lives in game/level_objects/<kind>/. The level builder, the game
// scene's registry and the bot read this table and name no kind themselves;
// tests/content/scene/ObjectKindTableTest.cpp ties each registered kind to
// its row and to its entry in docs/levels.md.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/LevelLayout.h"
#include "content/scene/Themes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/base/LevelObject.h"

namespace game {
class M_Prefabs;
class RoadPart;
}  // namespace game

namespace content {

// Where one object of a kind is built.
struct KindPlace {
  engine::Transform& parent;        // the level's "Objects"; a step's road part; the level, for the finish
  const ObjectPlacement& placement;  // where on the road, turned along it, and the kind's fields
  game::RoadPart* roadPart = nullptr;  // the road part a step belongs to
  const ThemeLook* theme = nullptr;    // the level's world (Themes.h); none: the first one
};
using KindBuild = std::function<void(const KindPlace&)>;

// A container of the registry, made in every level.
struct KindContainer {
  game::LevelObject::Type type = game::LevelObject::Type::None;
  // Adds the typed container, holding `type`, on a child of `parent` named as its class is found.
  void (*add)(engine::Transform& parent, game::LevelObject::Type type) = nullptr;
  engine::Template<game::LevelObject> prefab;  // the registry's template of the kind; may be empty
};

// What a thing in a level means to a player steering past it.
enum class BotRole { Ignore, Avoid, Take };

// Where a kind's shots fly: from `origin` along `direction`. A shot is gone
// `reach` metres out (none: only its flight's end limits it); a lob turns
// back `turnsBack` metres out and comes back past its muzzle.
struct ShotLine {
  engine::Vector3 origin{0.0f};
  engine::Vector3 direction{0.0f, 0.0f, 1.0f};
  std::optional<float> reach;
  std::optional<float> turnsBack;
};

struct KindForBot {
  // The role of `object`, met on the way up from a collider toward its
  // level, when it is a part of an object of this kind; none when it is not
  // (the way up goes on).
  std::function<std::optional<BotRole>(const engine::GameObject& object)> roleOf{};
  // Whether `object` is a thing of this kind's making that flies free right
  // under the level (a thrower's bullet): the bot looks for those every frame.
  std::function<bool(const engine::GameObject& object)> thrown{};
  // Adds the lines along which the kind's objects in `level` shoot.
  std::function<void(engine::GameObject& level, std::vector<ShotLine>& lines)> shotLines{};
};

struct GameKind {
  std::string name{};
  std::vector<KindContainer> containers{};
  std::function<KindBuild()> prepare{};
  std::function<void(game::M_Prefabs& prefabs)> prefabs{};
  KindForBot bot{};
};

// Every kind, in the order of BuiltInObjectKinds().
const std::vector<GameKind>& GameKinds();
const GameKind* FindGameKind(std::string_view name);

// Every container a level holds, in the order of their Type values: the
// road's own (its parts are the road, not a kind of object) and each kind's.
const std::vector<KindContainer>& LevelContainers();

}  // namespace content
