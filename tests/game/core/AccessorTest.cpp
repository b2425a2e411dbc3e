/*
 * Checks how a manager or container is reached through its static I(), and when the static handle
 * II behind it gets filled. One kind of manager fills II as it is created; the other leaves it
 * empty until the first I() searches, in the scene's GameContext if there is one and otherwise by
 * object name. Once the instance is destroyed II reads empty, and the next I() searches again. II
 * outlives a test, so it is cleared afterwards, and also midway to force a search. Checks about
 * storing read II directly, because I() would fill it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/base/Container.h"
#include "game/base/Holders.h"
#include "game/base/M_Container.h"
#include "game/base/M_Ease.h"
#include "game/base/M_Logic.h"
#include "game/base/M_Pool.h"
#include "game/base/M_Prefabs.h"
#include "game/base/M_References.h"
#include "game/base/M_Screen.h"
#include "game/base/GameContext.h"
#include "game/level_objects/blocker/Blocker.h"
#include "game/level_objects/blocker/BlockerHolder.h"
#include "game/level_objects/example/ExampleObject.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/link/CollectableLink.h"
#include "game/level_objects/road/RoadPart.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
using namespace game;

namespace {

// A manager that does not store itself: found on first use only.
class M_FoundOnUse : public FoundOnUseManager<M_FoundOnUse> {
 public:
  // The search by name looks for this, so a test that relies on that search must give its object
  // the same name.
  static constexpr const char* kSceneObjectName = "M_FoundOnUse";
};

// Notes what its own creation step saw.
class M_SetUpWatcher : public Manager<M_SetUpWatcher> {
 public:
  static constexpr const char* kSceneObjectName = "M_SetUpWatcher";
  // Stays false both when SetUp never runs and when it runs before the store, so one check covers
  // both cases.
  bool storedBeforeSetUp = false;
  int setUps = 0;

 protected:
  void SetUp() override {
    // Reads the handle itself: I() could find the instance by searching and so hide a store that
    // comes too late.
    storedBeforeSetUp = II.Get() == this;
    ++setUps;
  }
};

// Asks for M_Logic from its own creation step.
struct EarlyAsker : Component {
  M_Logic* seen = nullptr;
  void Awake() override { seen = M_Logic::I(); }
};

struct Accessors : ::testing::Test {
  test_support::HeadlessGame game;  // its log capture outlives its engine
  // Refers into game, as engine does, so game has to stay declared above them: members are
  // initialised in declaration order.
  LogCapture& log = game.log();
  Engine& engine = game.engine();
  // This body runs before the members are destroyed, so the handles are cleared while the engine
  // still exists. Handles of other managers are left to the test or fixture that fills them.
  ~Accessors() override {
    M_Logic::II = nullptr;
    M_FoundOnUse::II = nullptr;
  }
};

TEST_F(Accessors, AManagerAskedForBeforeItsOwnCreationIsFoundByName) {
  Template<EarlyAsker> scene{"Scene", [] () -> GameObject& {
                               GameObject& root = GameObject::Create("Scene");
                               // The asker is made and parented ahead of M_Logic so that it wakes
                               // first. Instantiating a template wakes nothing until the whole
                               // tree is built; if Awake ran inside AddComponent here, M_Logic
                               // would not exist yet and seen would be null.
                               GameObject& asker = GameObject::Create("Asker");
                               asker.transform().SetParent(&root.transform());
                               asker.AddComponent<EarlyAsker>();
                               GameObject& logic = GameObject::Create("M_Logic");
                               logic.transform().SetParent(&root.transform());
                               logic.AddComponent<M_Logic>();
                               return root;
                             }};
  Instantiate(scene);
  EarlyAsker* asker = Find("Asker")->GetComponent<EarlyAsker>();
  M_Logic* logic = Find("M_Logic")->GetComponent<M_Logic>();
  EXPECT_EQ(asker->seen, logic);
  EXPECT_EQ(M_Logic::I(), logic) << "its own creation step stores the same instance again";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Accessors, ExampleContainerLivesUnderItsHistoricalName) {
  GameObject::Create("ExampleContainer").AddComponent<ExampleContainer>();
  ExampleContainer::II = nullptr;  // forget the self-stored one: look it up by name
  EXPECT_EQ(ExampleContainer::I(), nullptr) << "an object named like the class is not it";
  ExampleContainer& real = GameObject::Create("ObstacleContainer").AddComponent<ExampleContainer>();
  // Creation stored this one as well, so the handle is emptied again; otherwise the next check
  // would pass without any search by name.
  ExampleContainer::II = nullptr;
  EXPECT_EQ(ExampleContainer::I(), &real);
  ExampleContainer::II = nullptr;
}

TEST_F(Accessors, AfterAReloadEveryAccessorReturnsTheNewInstance) {
  engine.SetSceneBuilder(0, [] {
    GameObject::Create("M_Logic").AddComponent<M_Logic>();
    GameObject::Create("M_FoundOnUse").AddComponent<M_FoundOnUse>();
  });
  engine.LoadScene(0);
  M_Logic* oldLogic = M_Logic::I();
  // This first use fills II. Without it the handle would be empty before the reload, and the check
  // for a stale handle below would prove nothing.
  M_FoundOnUse* oldFound = M_FoundOnUse::I();
  ASSERT_NE(oldFound, nullptr);
  LoadScene(0);  // outside a frame: at once
  EXPECT_TRUE(M_Logic::II != nullptr) << "a manager that stores itself replaces the stale handle at once";
  // Has to come before the I() calls below, since the first of them searches and fills the handle
  // with the new instance.
  EXPECT_TRUE(M_FoundOnUse::II == nullptr) << "the stale handle reads empty";
  EXPECT_NE(M_FoundOnUse::I(), nullptr);
  EXPECT_EQ(M_FoundOnUse::I(), Find("M_FoundOnUse")->GetComponent<M_FoundOnUse>());
  EXPECT_EQ(M_Logic::I(), Find("M_Logic")->GetComponent<M_Logic>());
  (void)oldLogic;
}

TEST_F(Accessors, TwoChainsNeverRunOnHold) {
  Template<M_Logic> tpl{"Logic", [] () -> GameObject& {
                          GameObject& go = GameObject::Create("M_Logic");
                          M_Logic& logic = go.AddComponent<M_Logic>();
                          // Both flags are set inside the template's builder, so they are in place
                          // when the instance's creation step runs and turns runOnHold off.
                          logic.multiPlayer = true;
                          logic.runOnHold = true;
                          return go;
                        }};
  EXPECT_FALSE(Instantiate(tpl)->runOnHold);
}

TEST_F(Accessors, MissingTemplateHolderIsQuietOthersAreLogged) {
  EXPECT_EQ(M_Prefabs::I(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  GameObject::Create("M_Prefabs").AddComponent<M_Prefabs>();
  EXPECT_NE(M_Prefabs::I(), nullptr) << "the next access searches again";
  // The fixture does not clear this handle, so the test does.
  M_Prefabs::II = nullptr;
  EXPECT_EQ(M_Time::I(), nullptr);
  EXPECT_TRUE(log.Contains("M_Time: no active scene object with this manager"));
}

// Made on an object of another name, so only the store on creation can find it.
template <typename T>
void ExpectStoredOnCreation(const char* name) {
  // Sixteen types run through these same lines; the trace tells which one failed.
  SCOPED_TRACE(name);
  // Starts from an empty handle, so an instance left over from elsewhere cannot satisfy the
  // checks.
  T::II = nullptr;
  GameObject& go = GameObject::Create("Elsewhere");
  T& made = go.AddComponent<T>();
  EXPECT_EQ(T::II.Get(), &made);
  EXPECT_EQ(T::I(), &made);
  // Shows that the handle follows the object's life, and leaves the scene without this manager for
  // the next type.
  DestroyImmediate(go);
  EXPECT_TRUE(T::II == nullptr);
}

TEST_F(Accessors, EveryManagerAndContainerStoresItselfWhenCreated) {
  ExpectStoredOnCreation<M_Logic>("M_Logic");
  ExpectStoredOnCreation<M_Ease>("M_Ease");
  ExpectStoredOnCreation<M_Screen>("M_Screen");
  ExpectStoredOnCreation<M_Materials>("M_Materials");
  ExpectStoredOnCreation<M_Feedback>("M_Feedback");
  ExpectStoredOnCreation<M_Time>("M_Time");
  ExpectStoredOnCreation<M_References>("M_References");
  ExpectStoredOnCreation<M_Prefabs>("M_Prefabs");
  // The helper destroys this registry again before it returns, so the six containers created below
  // find none and log one line each.
  ExpectStoredOnCreation<M_Container>("M_Container");
  ExpectStoredOnCreation<M_Pool>("M_Pool");
  ExpectStoredOnCreation<BlockerContainer>("BlockerContainer");
  ExpectStoredOnCreation<BlockerHolderContainer>("BlockerHolderContainer");
  ExpectStoredOnCreation<CollectableLinkContainer>("CollectableLinkContainer");
  ExpectStoredOnCreation<GongContainer>("GongContainer");
  ExpectStoredOnCreation<RoadPartContainer>("RoadPartContainer");
  ExpectStoredOnCreation<ExampleContainer>("ExampleContainer");
  // Only the containers spoke: each looked for the registry to join, which this scene lacks.
  EXPECT_EQ(log.Lines(), std::vector<std::string>(6, "M_Container: no active scene object with this manager"));
}

TEST_F(Accessors, AManagersOwnSetUpRunsOnceWithItsInstanceAlreadyStored) {
  M_SetUpWatcher& watcher = GameObject::Create("Elsewhere").AddComponent<M_SetUpWatcher>();
  EXPECT_TRUE(watcher.storedBeforeSetUp);
  EXPECT_EQ(watcher.setUps, 1);
  // This manager is known to this test alone, so no fixture clears its handle.
  M_SetUpWatcher::II = nullptr;
}

TEST_F(Accessors, AManagerFoundOnFirstUseDoesNotStoreItselfWhenCreated) {
  M_FoundOnUse& made = GameObject::Create("M_FoundOnUse").AddComponent<M_FoundOnUse>();
  // Checked before the first I(), which would fill the handle and make this fail.
  EXPECT_TRUE(M_FoundOnUse::II == nullptr);
  EXPECT_EQ(M_FoundOnUse::I(), &made);  // the first use looks it up
  EXPECT_EQ(M_FoundOnUse::II.Get(), &made);
}

}  // namespace

// With a context in the scene, a manager is found in it whatever its object
// is called; what the context lacks is named once, when asked for.
struct Contexts : Accessors {
  // Clears only what this fixture adds; the base destructor runs next and clears M_Logic and
  // M_FoundOnUse.
  ~Contexts() override { M_Screen::II = nullptr; }
};

TEST_F(Contexts, AManagerIsFoundInTheContextNotByItsObjectsName) {
  GameContext& context = GameContext::Ensure();
  M_Logic& logic = GameObject::Create("Renamed").AddComponent<M_Logic>();
  // Neither object carries its manager's name, so a search by name would miss both. This manager
  // does not store itself on creation and so does not join the context either, which is why it is
  // added by hand.
  M_FoundOnUse& found = GameObject::Create("Elsewhere").AddComponent<M_FoundOnUse>();
  context.Add(found);
  engine.Frame(1.0 / 120);
  // With the handle emptied, I() has to go through the context to find the manager.
  M_Logic::II = nullptr;
  EXPECT_EQ(M_Logic::I(), &logic) << "it joined the context when it stored itself";
  EXPECT_EQ(M_FoundOnUse::I(), &found) << "the scene added it";
  // Find returns null for a missing manager without logging, as the empty log below confirms;
  // Require, in the next test, does log.
  EXPECT_EQ(context.Find<M_Screen>(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Contexts, ATestsContextHoldsOnlyWhatItNeedsAndRequireNamesEachMissingOne) {
  GameContext& context = GameContext::Ensure();
  M_Logic& logic = GameObject::Create("M_Logic").AddComponent<M_Logic>();
  context.Add(logic);
  EXPECT_TRUE(context.Require<M_Logic>());
  // The inner parentheses are needed: the preprocessor would otherwise split the macro argument at
  // the commas between the template arguments. The log lines are expected in the order of those
  // arguments, with nothing for M_Logic, which is present.
  EXPECT_FALSE((context.Require<M_Logic, M_Screen, M_Ease>()));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"GameContext: the game scene holds no M_Screen",
                                                    "GameContext: the game scene holds no M_Ease"}));
}

TEST_F(Contexts, AStaleManagerInTheContextReadsEmptyAndANewSceneGetsANewContext) {
  engine.SetSceneBuilder(0, [] { GameContext::Ensure().Add(GameObject::Create("S").AddComponent<M_Screen>()); });
  engine.LoadScene(0);
  ASSERT_NE(M_Screen::I(), nullptr);
  // Ids are copied out because the reload destroys the objects, and a new object might be given
  // the same address as an old one.
  const ObjectId firstScreen = M_Screen::I()->id();
  const ObjectId firstContext = GameContext::Current()->id();
  LoadScene(0);
  ASSERT_NE(GameContext::Current(), nullptr);
  EXPECT_FALSE(GameContext::Current()->id() == firstContext);
  ASSERT_NE(M_Screen::I(), nullptr);
  EXPECT_FALSE(M_Screen::I()->id() == firstScreen) << "never the destroyed one";
}
