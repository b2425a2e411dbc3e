#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/Container.h"
#include "game/core/Holders.h"
#include "game/core/M_Logic.h"
#include "game/core/M_Prefabs.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
using namespace game;

namespace {

// A manager that does not store itself: found on first use only.
class M_FoundOnUse : public Component, public Accessor<M_FoundOnUse> {
 public:
  static constexpr const char* kSceneObjectName = "M_FoundOnUse";
};

// Asks for M_Logic from its own creation step.
struct EarlyAsker : Component {
  M_Logic* seen = nullptr;
  void Awake() override { seen = M_Logic::I(); }
};

struct Accessors : ::testing::Test {
  test_support::HeadlessGame game;  // its log capture outlives its engine
  LogCapture& log = game.log();
  Engine& engine = game.engine();
  ~Accessors() override {
    M_Logic::II = nullptr;
    M_FoundOnUse::II = nullptr;
  }
};

TEST_F(Accessors, AManagerAskedForBeforeItsOwnCreationIsFoundByName) {
  Template<EarlyAsker> scene{"Scene", [] () -> GameObject& {
                               GameObject& root = GameObject::Create("Scene");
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
  M_FoundOnUse* oldFound = M_FoundOnUse::I();
  ASSERT_NE(oldFound, nullptr);
  LoadScene(0);  // outside a frame: at once
  EXPECT_TRUE(M_Logic::II != nullptr) << "a manager that stores itself replaces the stale handle at once";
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
  M_Prefabs::II = nullptr;
  EXPECT_EQ(M_Time::I(), nullptr);
  EXPECT_TRUE(log.Contains("M_Time: no active scene object with this manager"));
}

}  // namespace
