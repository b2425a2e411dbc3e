/*
 * Fills the table that links a kind's name to its game-side work, and answers lookups in it.
 * GameKinds() makes the rows on its first call; FindGameKind and LevelContainers both read from
 * that one vector. A row's `prepare` runs first and hands back a builder that carries the shared
 * looks with it, and that builder then runs once per placed object. The builders here translate
 * the placement's named fields into the arguments of a game::Build function, so the names they
 * read must be those the kind declares. The role functions look at the components of one object
 * and keep no state, so the bot gets the answer as it stands at that moment.
 */
#include "content/scene/ObjectKindTable.h"

#include <algorithm>
#include <utility>

#include "content/levels/ObjectKinds.h"
#include "content/templates/Shapes.h"
#include "game/base/M_Prefabs.h"
#include "game/level_objects/blocker/BlockerLook.h"
#include "game/level_objects/example/ExampleLook.h"
#include "game/level_objects/finish/FinishLook.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/gong/GongLook.h"
#include "game/level_objects/link/CollectableLinkLook.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/level_objects/stair/StairLook.h"
#include "game/level_objects/star/StarLook.h"
#include "game/level_objects/thrower/Bullet.h"
#include "game/level_objects/thrower/BulletThrower.h"
#include "game/level_objects/thrower/BulletThrowerLook.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Type = game::LevelObject::Type;

// C has to offer kSceneObjectName and a `type` member. The prefab is moved into the result and
// stays empty for kinds that pass none.
template <typename C>
KindContainer ContainerOf(Type type, engine::Template<game::LevelObject> prefab = {}) {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer
  // `add`. C is fixed at compile time, while the type comes back in as an argument.
  return {type,
          [](engine::Transform& parent, Type held) {
            // The word `template` is required: what Child returns depends on C here, so without it
            // the `<` would be parsed as less-than.
            Child(C::kSceneObjectName, &parent).template AddComponent<C>().type = held;
          },
          std::move(prefab)};
}

// The bot's role for an object that carries a C.
template <typename C>
std::optional<BotRole> Avoided(const GameObject& object) {
  if (object.GetComponent<C>()) return BotRole::Avoid;
  // Empty is not the same as Ignore: it says the object is not of this kind, and the search goes
  // on upward.
  return std::nullopt;
}
template <typename C>
std::optional<BotRole> Taken(const GameObject& object) {
  if (object.GetComponent<C>()) return BotRole::Take;
  return std::nullopt;
}
template <typename C>
std::optional<BotRole> Ignored(const GameObject& object) {
  // Ignore is a real answer that ends the search at this object, so a stair or a finish is
  // recognised and then passed over.
  if (object.GetComponent<C>()) return BotRole::Ignore;
  return std::nullopt;
}

// For a kind whose objects in a level share nothing: `build` as it is.
std::function<KindBuild()> SharingNothing(KindBuild build) {
  // The builder is kept by the outer lambda and copied out on each call, so one row can serve any
  // number of level templates.
  return [build = std::move(build)] { return build; };
}

// --- the road's own kinds ---

// A level's steps share their paint; each takes its colour from the level's
// world by its height on the stairs.
KindBuild PrepareSteps() {
  const game::StairLook look = game::StairLook::Made();
  // The look is captured by value because the builder outlives this call.
  return [look](const KindPlace& at) {
    // BuildStep gets the road part by dereference, so a step placed without one is skipped before
    // that can happen.
    if (!at.roadPart) return;
    const ObjectFields& fields = at.placement.fields;
    // front() needs at least one entry in ThemeLooks().
    const ThemeLook& theme = at.theme ? *at.theme : ThemeLooks().front();
    const int step = fields.Integer("step");
    const Vector3 size = fields.Vector("size");
    const game::StepColors colors{StepColor(theme, step), theme.stepNumber};
    game::BuildStep(at.parent, *at.roadPart, at.placement.position, at.placement.rotation, size, step, colors, look);
  };
}

KindBuild PrepareFinish() {
  const game::FinishLook look = game::FinishLook::Made();
  return [look](const KindPlace& at) {
    game::BuildFinish(at.parent, at.placement.position, at.placement.rotation,
                      static_cast<float>(at.placement.fields.Number("width")), look);
  };
}

// --- the placeable kinds ---

// A level's boxes share their paint.
KindBuild PrepareExamples() {
  auto paint = game::ExamplePaint();
  return [paint](const KindPlace& at) {
    const ObjectFields& fields = at.placement.fields;
    // A description made in code may leave the size out.
    const Vector3 size = fields.Has("size") ? fields.Vector("size") : Vector3(1.0f);
    game::BuildExample(&at.parent, at.placement.position, at.placement.rotation, size, paint);
  };
}

// Turns the text fields into enums by exact comparison. A word that matches no test falls through
// to Single, for the holder as for the removal: "rest-vertical" fails the first holder test and
// passes the second, while any unlisted word ends at Single.
game::BlockerHolderValues BlockerValues(const ObjectFields& fields) {
  using Holder = game::BlockerHolder::HolderType;
  using Removal = game::Blocker::RemovalType;
  game::BlockerHolderValues values;
  const std::string& holder = fields.Text("holder");
  values.holderType = holder == "rest-horizontal" ? Holder::Rest_Horizontal
                      : holder == "rest-vertical" ? Holder::Rest_Vertical
                                                  : Holder::Single;
  const std::string& removal = fields.Text("removal");
  values.removalType = removal == "rest" ? Removal::Rest : removal == "none" ? Removal::None : Removal::Single;
  values.height = fields.Integer("height");
  values.width = fields.Integer("width");
  values.height_2 = fields.Integer("height2");
  values.thickness = fields.Integer("thickness");
  // Only "left" mirrors; every other value of `reach` gives false.
  values.mirrored = fields.Text("reach") == "left";
  values.blockerSize = fields.Vector("blade");
  values.vibrate = fields.Flag("vibrate");
  return values;
}

void BuildBlocker(const KindPlace& at) {
  game::BuildBlockerHolder(&at.parent, at.placement.position, at.placement.rotation,
                           BlockerValues(at.placement.fields));
}

// The cutter at the tip is the danger; the holder's bars only buzz.
std::optional<BotRole> BlockerRole(const GameObject& object) {
  // The cutter is tested first, so an object carrying both a Blocker and a HolderPart is avoided,
  // not ignored.
  if (object.GetComponent<game::Blocker>()) return BotRole::Avoid;
  if (object.GetComponent<game::HolderPart>() || object.GetComponent<game::BlockerHolder>()) return BotRole::Ignore;
  return std::nullopt;
}

// Any chain takes it; a used one is switched off, and the bot passes over
// what is switched off.
void BuildLink(const KindPlace& at) {
  const ObjectFields& fields = at.placement.fields;
  game::BuildCollectableLink(&at.parent, at.placement.position, at.placement.rotation,
                             {fields.Integer("count"), fields.Integer("phase")});
}

void BuildStar(const KindPlace& at) {
  game::BuildStarCollectable(&at.parent, at.placement.position, at.placement.rotation,
                             at.placement.fields.Integer("phase"));
}

// Taken until a chain has taken it.
std::optional<BotRole> StarRole(const GameObject& object) {
  const game::StarCollectable* star = object.GetComponent<game::StarCollectable>();
  if (!star) return std::nullopt;
  // `canTrigger` is read on each call, so the role changes as soon as the star's state does.
  return star->canTrigger ? BotRole::Take : BotRole::Ignore;
}

// The frame grows with the disc.
void BuildGongOf(const KindPlace& at) {
  const ObjectFields& fields = at.placement.fields;
  game::GongLook look;
  look.discRadius = static_cast<float>(fields.Number("radius"));
  // Needs the radius set above. A radius of 1.5 asks for a width of 2 * 1.5 + 0.7 = 3.7, which
  // leaves 0.35 on each side of the disc; max keeps the look's own width when that is larger.
  look.frameWidth = std::max(look.frameWidth, 2.0f * look.discRadius + 0.7f);
  // The same rule upward: the disc's height plus its radius plus 0.4, unless the look's frame is
  // already taller.
  look.frameHeight = std::max(look.frameHeight, look.discHeight + look.discRadius + 0.4f);
  game::BuildGong(&at.parent, at.placement.position, at.placement.rotation, fields.Integer("count"), look);
}

// Taken until struck: a struck disc flies off down the road, nothing more to win there.
std::optional<BotRole> GongRole(const GameObject& object) {
  const game::Gong* gong = object.GetComponent<game::Gong>();
  if (!gong) return std::nullopt;
  return gong->affectedPlayers.empty() ? BotRole::Take : BotRole::Ignore;
}

// `turn` turns the barrel from the road's direction.
void BuildThrower(const KindPlace& at) {
  const ObjectFields& fields = at.placement.fields;
  game::BulletThrowerSettings settings;
  settings.lob = fields.Flag("lob");
  settings.offset = static_cast<float>(fields.Number("start"));
  settings.timeBetween = static_cast<float>(fields.Number("every"));
  settings.height = static_cast<float>(fields.Number("height"));
  settings.gravity = static_cast<float>(fields.Number("gravity"));
  settings.range = static_cast<float>(fields.Number("range"));
  settings.pitch = static_cast<float>(fields.Number("pitch"));
  game::BulletThrowerLook look;
  // The mount height belongs to the look, not to the settings, unlike the other numbers read here.
  look.aimHeight = static_cast<float>(fields.Number("mount"));
  // With the turn on the right it applies about the object's own up axis, before the placement's
  // rotation. Swapping the factors would turn the barrel about the world's vertical, which differs
  // on a slope. A turn of 0 leaves the placement's rotation as it is.
  const Quaternion facing =
      at.placement.rotation * engine::AngleAxis(static_cast<float>(fields.Number("turn")), Vector3(0, 1, 0));
  game::BuildBulletThrower(&at.parent, at.placement.position, facing, settings, look);
}

// Bullets are made during play, not by BuildThrower, so their template goes to the scene's
// prefabs.
void ThrowerPrefabs(game::M_Prefabs& prefabs) { prefabs.bulletPrefab = game::BulletTemplate(); }

// The stand and its bullets are avoided, and so, some of the time, is the
// line the bullets fly along.
std::optional<BotRole> ThrowerRole(const GameObject& object) {
  if (object.GetComponent<game::Bullet>() || object.GetComponent<game::BulletThrower>()) return BotRole::Avoid;
  return std::nullopt;
}

bool IsBullet(const GameObject& object) { return object.GetComponent<game::Bullet>() != nullptr; }

// Appends to `lines` and leaves what other kinds have put there.
void ThrowerShotLines(GameObject& level, std::vector<ShotLine>& lines) {
  for (const game::BulletThrower* thrower : level.GetComponentsInChildren<game::BulletThrower>(false)) {
    const engine::Transform* muzzle = thrower->throwDirection.Get();
    // Without a muzzle there is neither origin nor direction, so the thrower adds no line.
    if (!muzzle) continue;
    ShotLine line;
    line.origin = muzzle->position();
    line.direction = muzzle->forward();
    // A range of 0 or less leaves `reach` empty, which readers take as no limit by distance.
    if (thrower->range > 0.0f) line.reach = thrower->range;
    // The gravity test also keeps the division below from dividing by zero.
    if (thrower->tweenSpeed && thrower->gravity > 0.0f) {
      const float launch = game::BulletThrower::kLaunchPerHeight * thrower->height;
      // Distance until a decelerating shot stops, v² / 2g: a launch speed of 6 against a gravity
      // of 9 gives 36 / 18 = 2. The launch speed is proportional to the height setting, so
      // doubling that setting makes the distance four times as long.
      line.turnsBack = launch * launch / (2.0f * thrower->gravity);
    }
    lines.push_back(line);
  }
}

// The initializers must follow the member order of GameKind. Fields left out stay empty, so a
// caller has to test `prefabs`, `thrown` and `shotLines` before calling them. The blocker's row
// has two containers, since its cutters and holders register separately.
std::vector<GameKind> MakeGameKinds() {
  return {
      {.name = std::string(kStairKind), .prepare = PrepareSteps, .bot = {.roleOf = Ignored<game::Stair>}},
      {.name = std::string(kFinishKind), .prepare = PrepareFinish, .bot = {.roleOf = Ignored<game::FinishCollider>}},
      {.name = "example",
       .containers = {ContainerOf<game::ExampleContainer>(Type::Example, game::ExampleTemplate())},
       .prepare = PrepareExamples,
       .bot = {.roleOf = Avoided<game::ExampleObject>}},
      {.name = "blocker",
       .containers = {ContainerOf<game::BlockerContainer>(Type::Blocker),
                      ContainerOf<game::BlockerHolderContainer>(Type::BlockerHolder)},
       .prepare = SharingNothing(BuildBlocker),
       .bot = {.roleOf = BlockerRole}},
      {.name = "link",
       .containers = {ContainerOf<game::CollectableLinkContainer>(Type::CollectableLink)},
       .prepare = SharingNothing(BuildLink),
       .bot = {.roleOf = Taken<game::CollectableLink>}},
      {.name = "star", .prepare = SharingNothing(BuildStar), .bot = {.roleOf = StarRole}},
      {.name = "gong",
       .containers = {ContainerOf<game::GongContainer>(Type::Gong)},
       .prepare = SharingNothing(BuildGongOf),
       .bot = {.roleOf = GongRole}},
      {.name = "thrower",
       .prepare = SharingNothing(BuildThrower),
       .prefabs = ThrowerPrefabs,
       .bot = {.roleOf = ThrowerRole, .thrown = IsBullet, .shotLines = ThrowerShotLines}},
  };
}

}  // namespace

// One row per kind, in the order of BuiltInObjectKinds().
const std::vector<GameKind>& GameKinds() {
  // A function-local static is built on first use, so the table does not depend on the order in
  // which other files' globals start up. It is never changed afterwards, so references and
  // pointers into it stay valid.
  static const std::vector<GameKind> kinds = MakeGameKinds();
  return kinds;
}

// Compares names exactly and returns the first match, or null for an unknown name, which the
// caller must check. The pointer leads into the static table and must not be deleted.
const GameKind* FindGameKind(std::string_view name) {
  for (const GameKind& kind : GameKinds()) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

const std::vector<KindContainer>& LevelContainers() {
  static const std::vector<KindContainer> containers = [] {
    // Road parts have no row in the table, so their container is put in by hand.
    std::vector<KindContainer> all = {ContainerOf<game::RoadPartContainer>(Type::RoadPart)};
    for (const GameKind& kind : GameKinds()) all.insert(all.end(), kind.containers.begin(), kind.containers.end());
    // Rows stand in the order of the kinds, not of their Type values, hence the sort. Being
    // stable, it would keep two containers of equal type in row order.
    std::stable_sort(all.begin(), all.end(),
                     [](const KindContainer& a, const KindContainer& b) { return a.type < b.type; });
    return all;
  }();
  return containers;
}

}  // namespace content
