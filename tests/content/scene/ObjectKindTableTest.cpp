// Ties every kind a level file may name (BuiltInObjectKinds(), the
// game-free table) to its row in the game's table (GameKinds()) and to its
// entry in docs/levels.md. Each test runs once per registered kind and is
// named after it, so a kind registered without a builder, a bot role or its
// page entry fails as, for example, Kinds/RegisteredKind.HasABuilder/gong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/ObjectKinds.h"
#include "content/scene/LevelBuilder.h"
#include "content/scene/ObjectKindTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/level_objects/road/RoadPart.h"
#include "tests/content/scene/GameSceneFixture.h"

namespace content::test {
namespace {

std::string FormatPage() {
  std::ifstream in(SWAYSTACK_LEVELS_DOC);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class RegisteredKind : public ::testing::TestWithParam<std::string> {
 protected:
  const ObjectKind& rules = *BuiltInObjectKinds().Find(GetParam());
  const GameKind* row = FindGameKind(GetParam());
};

TEST_P(RegisteredKind, HasABuilder) {
  ASSERT_NE(row, nullptr) << "\"" << GetParam() << "\" is registered in BuiltInObjectKinds() but has no row in GameKinds()";
  ASSERT_TRUE(row->prepare) << "\"" << GetParam() << "\" has no builder in its row of GameKinds()";
  EXPECT_TRUE(row->prepare()) << "\"" << GetParam() << "\": its row's prepare gives no builder";
}

TEST_P(RegisteredKind, HasABotRole) {
  ASSERT_NE(row, nullptr) << "\"" << GetParam() << "\" is registered in BuiltInObjectKinds() but has no row in GameKinds()";
  EXPECT_TRUE(row->bot.roleOf) << "\"" << GetParam() << "\" has no bot role in its row of GameKinds()";
}

// A kind a file places has its row in the page's table of objects (its first
// field begins the row); the road's own kinds are named where the page says
// the road lays them.
TEST_P(RegisteredKind, HasAnEntryInTheFormatPage) {
  const std::string page = FormatPage();
  ASSERT_FALSE(page.empty()) << SWAYSTACK_LEVELS_DOC;
  const std::string named = "`" + GetParam() + "`";
  if (rules.placedByRoad || rules.fields.empty()) {
    EXPECT_NE(page.find(named), std::string::npos) << "docs/levels.md does not name \"" << GetParam() << "\"";
    return;
  }
  EXPECT_NE(page.find("\n| " + named + " | `" + rules.fields.front().name + "` |"), std::string::npos)
      << "docs/levels.md has no row for \"" << GetParam() << "\" in its table of objects";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegisteredKind, ::testing::ValuesIn(BuiltInObjectKinds().Names(true)), TestName);

// The game's table has no row of its own: each is a registered kind, in the
// registry's order.
TEST(ObjectKindTable, ItsRowsAreTheRegisteredKindsInTheirOrder) {
  std::vector<std::string> rows;
  for (const GameKind& kind : GameKinds()) rows.push_back(kind.name);
  EXPECT_EQ(rows, BuiltInObjectKinds().Names(true));
  EXPECT_EQ(FindGameKind("no such kind"), nullptr);
}

// Each Type of the registry has exactly one container a level makes, and
// they are made in the order of their values.
TEST(ObjectKindTable, EveryTypeHasOneContainerInTheOrderOfTheirValues) {
  using Type = game::LevelObject::Type;
  std::vector<Type> types;
  for (const KindContainer& container : LevelContainers()) {
    types.push_back(container.type);
    EXPECT_NE(container.add, nullptr) << game::LevelObject::TypeName(container.type);
  }
  EXPECT_EQ(types, (std::vector<Type>{Type::Example, Type::Blocker, Type::BlockerHolder, Type::RoadPart,
                                      Type::CollectableLink, Type::Gong}));
  EXPECT_TRUE(LevelContainers().front().prefab) << "the example kind has its template";
}

// --- the kinds' objects, built ---

// A straight road with two steps and, when `kind` is given, one object of it
// with every field at its default.
LevelDescription Level(const ObjectKind* kind) {
  std::string text = R"({ "name": "Kinds", "road": [ { "kind": "straight", "length": 60 },
    { "kind": "stairs", "steps": 2 } ], "finish": { "distance": 60 })";
  if (kind) text += R"(, "objects": [ { "kind": ")" + kind->name + R"(", "distance": 30 } ])";
  const LevelFileResult loaded = ParseLevelText(text + " }", "kinds.json");
  EXPECT_TRUE(loaded.Ok()) << testing::PrintToString(loaded.errors);
  return loaded.level ? *loaded.level : LevelDescription{};
}

// The level's colliders by who claims them as the bot's look ahead walks up
// from each to the level: the road itself, a kind's row (its bot role), or
// nobody (the bot would avoid it by default).
struct Claims {
  int total = 0;
  int road = 0;
  std::map<std::string, int> byKind;
  std::vector<std::string> unclaimed;  // the colliders' object names
};

Claims ClaimsIn(game::Level& level) {
  Claims claims;
  for (const engine::Collider* collider : level.GetComponentsInChildren<engine::Collider>(true)) {
    ++claims.total;
    const GameKind* by = nullptr;
    bool road = false;
    for (const engine::Transform* t = &collider->transform(); t != nullptr && !by && !road; t = t->parent()) {
      const engine::GameObject& go = t->gameObject();
      road = go.GetComponent<game::RoadPart>() != nullptr;
      for (const GameKind& kind : GameKinds()) {
        if (!road && !by && kind.bot.roleOf && kind.bot.roleOf(go)) by = &kind;
      }
      if (go.GetComponent<game::Level>()) break;
    }
    if (road) ++claims.road;
    else if (by) ++claims.byKind[by->name];
    else claims.unclaimed.push_back(collider->gameObject().name());
  }
  return claims;
}

class BuiltKind : public GameSceneTest, public ::testing::WithParamInterface<std::string> {
 protected:
  BuiltKind() { BuildShipped(); }

  Claims Build(const ObjectKind* kind) {
    if (game::Level* old = game::M_Level::I()->CurrentLevel.Get()) engine::DestroyImmediate(old->gameObject());
    game::Level* level = engine::Instantiate(LevelTemplate(Level(kind)));
    EXPECT_NE(level, nullptr);
    return level ? ClaimsIn(*level) : Claims{};
  }

  const ObjectKind& rules = *BuiltInObjectKinds().Find(GetParam());
};

// Every collider the kind's objects bring is claimed by its own row's bot
// role, so the bot knows what it is; the road's own kinds claim theirs.
TEST_P(BuiltKind, ItsRowsBotRoleClaimsEveryColliderOfItsObjects) {
  const Claims bare = Build(nullptr);
  EXPECT_TRUE(bare.unclaimed.empty()) << testing::PrintToString(bare.unclaimed);
  if (rules.placedByRoad) {
    EXPECT_GT(bare.byKind.count(GetParam()), 0u) << "\"" << GetParam() << "\": its row claims none of its colliders";
    return;
  }
  const Claims with = Build(&rules);
  EXPECT_TRUE(with.unclaimed.empty()) << "\"" << GetParam() << "\": no row's bot role claims "
                                      << testing::PrintToString(with.unclaimed);
  const int added = with.total - bare.total;
  EXPECT_EQ(with.byKind.count(GetParam()) ? with.byKind.at(GetParam()) : 0, added)
      << "\"" << GetParam() << "\": of its " << added << " colliders, not all are claimed by its own row";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BuiltKind, ::testing::ValuesIn(BuiltInObjectKinds().Names(true)), TestName);

}  // namespace
}  // namespace content::test
