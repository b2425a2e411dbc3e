/*
 * Checks how level objects find their container through the M_Container registry, whose dictionary
 * ties each Type to a template and a live container. A container enters itself in its type's entry
 * when it is created; an object created later looks that entry up by its own type and, depending
 * on its flags, is listed and moved under the container. So the order matters: registry first,
 * then container, then objects. The helpers build containers and objects through templates, so
 * that type and position are set before anything wakes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/base/M_Container.h"
#include "game/base/M_Prefabs.h"
#include "game/level_objects/example/ExampleObject.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/road/RoadPart.h"
#include "game/level_objects/blocker/Blocker.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
using namespace game;
using Type = LevelObject::Type;

namespace {

// Registers with the flags a blocker uses: looked up, never listed or moved.
struct HeldObject : LevelObject {
  // The first flag governs both listing and moving under the container; the second zeroes the
  // local z.
  void Awake() override { AwakeWithFlags(false, false); }
};

// Registers with its local z zeroed under the container.
struct FlatObject : LevelObject {
  void Awake() override { AwakeWithFlags(true, true); }
};

struct Containers : ::testing::Test {
  test_support::HeadlessGame game;
  LogCapture& log = game.log();
  M_Container* registry = nullptr;

  Containers() {
    // Made before anything else, because containers join the registry as they wake and objects
    // search it as they wake.
    registry = &GameObject::Create("M_Container").AddComponent<M_Container>();
    // The order fixes the indices tests use: Example 0, Blocker 1, RoadPart 2, Gong 3. The
    // container slot starts empty and is filled when a container of that type is created.
    for (Type t : {Type::Example, Type::Blocker, Type::RoadPart, Type::Gong})
      registry->dictionary.push_back({t, LevelObjectTemplate(t), nullptr});
  }
  // These handles are static and would carry over into the next test. A test that creates another
  // kind of container or manager has to clear that handle too.
  ~Containers() override {
    M_Container::II = nullptr;
    RoadPartContainer::II = nullptr;
    GongContainer::II = nullptr;
    BlockerContainer::II = nullptr;
  }

  static Template<LevelObject> LevelObjectTemplate(Type t, std::string name = "") {
    if (name.empty()) name = LevelObject::TypeName(t);
    // Captures copies, because the builder runs after this function has returned, possibly many
    // times.
    return {name, [t, name]() -> GameObject& {
              GameObject& go = GameObject::Create(name);
              go.AddComponent<ExampleObject>().type = t;
              return go;
            }};
  }
  template <typename C>
  C& MakeContainer(Type t, const char* name) {
    Template<C> tpl{name, [t, name]() -> GameObject& {
                      GameObject& go = GameObject::Create(name);
                      // Set in the builder so that the type is known when the instance wakes and
                      // registers; on a plain AddComponent the creation step would run before the
                      // assignment.
                      go.AddComponent<C>().type = t;
                      return go;
                    }};
    return *Instantiate(tpl);
  }
  template <typename T = ExampleObject>
  T& MakeObject(Type t, const char* name, Vector3 pos = {0, 0, 0}) {
    Template<T> tpl{name, [t, name, pos]() -> GameObject& {
                      GameObject& go = GameObject::Create(name);
                      // Placed before waking, so that registration already sees this world
                      // position when it changes the parent.
                      go.transform().SetPosition(pos);
                      go.AddComponent<T>().type = t;
                      return go;
                    }};
    return *Instantiate(tpl);
  }
};

TEST_F(Containers, ObjectsRegisterInCreationOrderUnderTheirContainer) {
  RoadPartContainer& c = MakeContainer<RoadPartContainer>(Type::RoadPart, "RoadPartContainer");
  EXPECT_EQ(RoadPartContainer::I(), &c);
  EXPECT_EQ(registry->GetContainer(Type::RoadPart), &c);
  ExampleObject& first = MakeObject(Type::RoadPart, "road1", {1, 2, 3});
  ExampleObject& second = MakeObject(Type::RoadPart, "road2");
  ASSERT_EQ(c.objects.size(), 2u);
  EXPECT_EQ(c.objects[0].Get(), &first);
  EXPECT_EQ(c.objects[1].Get(), &second);
  EXPECT_EQ(first.transform().parent(), &c.transform());
  EXPECT_EQ(first.transform().position(), Vector3(1, 2, 3)) << "the world pose is kept";
}

TEST_F(Containers, RegisteringTwiceListsOnceAndKeepsTheFirstParent) {
  RoadPartContainer& c = MakeContainer<RoadPartContainer>(Type::RoadPart, "RoadPartContainer");
  ExampleObject& o = MakeObject(Type::RoadPart, "road");
  GameObject& elsewhere = GameObject::Create("elsewhere");
  o.transform().SetParent(&elsewhere.transform());
  // The object registered once already when it was created, so this is the second time. It must
  // neither add an entry nor pull the object back from its new parent.
  c.AddToObjects(o, true, false);
  EXPECT_EQ(c.objects.size(), 1u);
  EXPECT_EQ(o.transform().parent(), &elsewhere.transform());
}

TEST_F(Containers, AHeldObjectIsNeverListedAndKeepsItsParent) {
  BlockerContainer& c = MakeContainer<BlockerContainer>(Type::Blocker, "BlockerContainer");
  HeldObject& b = MakeObject<HeldObject>(Type::Blocker, "blocker");
  EXPECT_TRUE(c.objects.empty());
  EXPECT_EQ(b.transform().parent(), nullptr);
  // A failed lookup would have logged a line, so the empty log shows the container was found even
  // though the object was not listed.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Containers, PositionToZeroClearsOnlyTheLocalZ) {
  RoadPartContainer& c = MakeContainer<RoadPartContainer>(Type::RoadPart, "RoadPartContainer");
  // Moves the container so that world and local positions differ: world x 12 less 10 gives local x
  // 2. Registration then changes z alone, from 5 to 0.
  c.transform().SetPosition({10, 0, 0});
  FlatObject& o = MakeObject<FlatObject>(Type::RoadPart, "flat", {12, 3, 5});  // local (2, 3, 5)
  EXPECT_EQ(o.transform().localPosition(), Vector3(2, 3, 0));
}

TEST_F(Containers, OnlyTheFirstEntryOfAKindIsUsed) {
  // Becomes entry 4, a second one for Gong behind entry 3 from the fixture.
  registry->dictionary.push_back({Type::Gong, LevelObjectTemplate(Type::Gong, "SecondGong"), nullptr});
  MakeContainer<GongContainer>(Type::Gong, "GongContainer");
  const auto& entries = registry->dictionary;
  EXPECT_TRUE(entries[3].container != nullptr);
  EXPECT_TRUE(entries[4].container == nullptr);
  LevelObject* a = registry->GetPrefab(Type::Gong);
  LevelObject* b = GameObject::Create("M_Prefabs").AddComponent<M_Prefabs>().GetPrefab(Type::Gong);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "every call makes a new object";
  // Both routes yield "Gong" and not "SecondGong", so both used entry 3.
  EXPECT_EQ(a->gameObject().name(), "Gong");
  EXPECT_EQ(b->gameObject().name(), "Gong");
  M_Prefabs::II = nullptr;
}

TEST_F(Containers, WithoutALiveContainerTheObjectIsLoggedAndStaysPut) {
  // The registry has a Gong entry, but its container slot is still empty, which counts as no
  // container.
  ExampleObject& early = MakeObject(Type::Gong, "gong");
  EXPECT_TRUE(log.Contains("No container found for Type: Gong"));
  EXPECT_EQ(early.transform().parent(), nullptr);
  // A destroyed container counts as absent until its successor registers.
  GongContainer& c = MakeContainer<GongContainer>(Type::Gong, "GongContainer");
  DestroyImmediate(c.gameObject());
  // Drops the line logged for the first object, which would otherwise satisfy the next check by
  // itself.
  log.Clear();
  MakeObject(Type::Gong, "gong2");
  EXPECT_TRUE(log.Contains("No container found for Type: Gong"));
  GongContainer& next = MakeContainer<GongContainer>(Type::Gong, "GongContainer");
  MakeObject(Type::Gong, "gong3");
  // Only gong3 is listed: objects that woke while no container was live are not picked up
  // afterwards.
  EXPECT_EQ(next.objects.size(), 1u);
}

TEST_F(Containers, ListsKeepDestroyedObjectsAsEmptyHandles) {
  RoadPartContainer& c = MakeContainer<RoadPartContainer>(Type::RoadPart, "RoadPartContainer");
  GameObject& level = GameObject::Create("level");
  ExampleObject& o = MakeObject(Type::RoadPart, "road");
  o.transform().SetParent(&level.transform());
  DestroyImmediate(o.gameObject());
  ASSERT_EQ(c.objects.size(), 1u);
  EXPECT_TRUE(c.objects[0] == nullptr);
  ExampleObject& again = MakeObject(Type::RoadPart, "road");
  c.RemoveFromObjects(again);
  // The list held the empty handle and the new object, two entries; removing the object leaves the
  // empty handle, so the size is 1 and not 0. Code that walks the list has to expect null entries.
  EXPECT_EQ(c.objects.size(), 1u);
}

}  // namespace
