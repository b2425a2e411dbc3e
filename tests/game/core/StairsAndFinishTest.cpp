// The road's end: the finish line that wins a level and the stair steps that
// use a chain up, through real trigger contacts with the chain's links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/level_objects/finish/FinishCollider.h"
#include "game/level_objects/stair/Stair.h"
#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;
using game::test::LevelPlan;

namespace {


GameObject* ChildNamed(GameObject& parent, const std::string& name) {
  for (std::size_t i = 0; i < parent.transform().childCount(); ++i) {
    GameObject& child = parent.transform().GetChild(i)->gameObject();
    if (child.name() == name) return &child;
  }
  return nullptr;
}

struct RoadEnd : GameScene {
  // A level of two road parts with a step over the chain's start (inactive
  // until a test switches it on), on the road part named `part`, at `height`.
  static LevelPlan StairLevel(const std::string& part, float height, Vector3 at = {0, 0, 0}) {
    LevelPlan lp("Stairs");
    lp.extra = [part, height, at](GameObject& root) {
      GameObject& box = TriggerBox(root, "Stair", at + Vector3(0, height, 0), {3, 20, 3});
      box.AddComponent<Stair>().roadPart = ChildNamed(root, part)->GetComponent<RoadPart>();
      box.SetActive(false);
      GameObject& finish = TriggerBox(root, "Finish", at, {3, 20, 3});
      finish.AddComponent<FinishCollider>();
      finish.SetActive(false);
    };
    return lp;
  }
  GameObject& Named(const char* name) const { return *ChildNamed(level()->gameObject(), name); }
  Stair& stair() const { return *Named("Stair").GetComponent<Stair>(); }
  GameObject& finish() const { return Named("Finish"); }
  LinkContainer& chain() const { return *player()->linkContainer; }
  // Switches an object on and lets at least one physics step see what it overlaps.
  void SwitchOn(GameObject& go) {
    go.SetActive(true);
    Frames(3);
  }
  // Things with bodies that are not links of a player's chain: a plain ball
  // and a link of a cut-off piece (a chain without a player).
  void PlaceStrangers(Vector3 at) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(at);
    ball.AddComponent<Rigidbody>().SetIsKinematic(true);
    ball.AddComponent<SphereCollider>();
    GameObject& piece = GameObject::Create("Piece");
    piece.SetActive(false);  // stays a bare holder: only its missing player matters here
    LinkContainer& pieceChain = piece.AddComponent<LinkContainer>();
    GameObject& pieceLink = GameObject::Create("PieceLink");
    pieceLink.transform().SetPosition(at + Vector3(0, 1, 0));
    pieceLink.AddComponent<Rigidbody>().SetIsKinematic(true);
    pieceLink.AddComponent<CapsuleCollider>();
    pieceLink.AddComponent<Link>().linkContainer = &pieceChain;
  }
};

// The chain runs over the finish line and on to the end of the road.
TEST_F(RoadEnd, ReachingTheRoadsEndCompletesTheLevelOnlyAfterTheFinishLine) {
  for (bool withFinish : {true, false}) {
    SCOPED_TRACE(withFinish ? "with a finish line" : "without one");
    LevelPlan lp("Short");
    lp.partLength = 5.0f;
    lp.extra = [withFinish](GameObject& root) {
      if (withFinish) TriggerBox(root, "Finish", {0, 0, 6}, {3, 20, 0.5f}).AddComponent<FinishCollider>();
    };
    plan.levels = {lp};
    Prefs::DeleteAll();
    StartGame();
    Touch();
    Frames(1);
    Lift();
    bool successWhileRunning = false;
    for (int f = 0; f < 240 && !level()->IsProgression(Level::Progression::LevelEnd); ++f) {
      Frames(1);
      successWhileRunning = successWhileRunning || level()->isSuccess;
    }
    ASSERT_TRUE(level()->IsProgression(Level::Progression::LevelEnd)) << "the follower's end ends the level";
    EXPECT_EQ(successWhileRunning, withFinish);
    EXPECT_FALSE(player()->pathFollower->enabled());
    EXPECT_NEAR(player()->transform().position().z, 10.0f, 1e-3f);
    if (withFinish) {
      EXPECT_FALSE(Named("Finish").activeSelf()) << "the line fires once";
    }
    EXPECT_EQ(M_Level::LevelNumber(), withFinish ? 1 : 0);
    Seconds(1.0);
    EXPECT_EQ(Shown(), withFinish ? (std::vector<int>{2, 4, 6, 7}) : (std::vector<int>{3, 4, 6}));
  }
}

TEST_F(RoadEnd, TheEnemysChainWinsTheLevelToo) {
  plan.multiPlayer = true;
  plan.levels = {StairLevel("RoadPart_1", 0.1f)};
  StartGame();
  player()->pathFollower->SetPosition(0, 50.0f);  // only the enemy stands at the line
  Frames(1);
  SwitchOn(finish());
  EXPECT_TRUE(level()->isSuccess);
  EXPECT_FALSE(finish().activeSelf());
}

TEST_F(RoadEnd, OnlyLinksOfAPlayersChainCrossTheFinishLine) {
  plan.levels = {StairLevel("RoadPart_1", 0.1f, {0, 0, 40})};
  StartGame();
  log.Clear();
  PlaceStrangers({0, 0.5f, 40});
  SwitchOn(finish());
  EXPECT_FALSE(level()->isSuccess);
  EXPECT_TRUE(finish().activeSelf());
  player()->pathFollower->SetPosition(0, 40.0f);
  Frames(3);
  EXPECT_TRUE(level()->isSuccess);
  EXPECT_FALSE(finish().activeSelf());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RoadEnd, AStepOnTheFirstRoadPartNeverActs) {
  plan.levels = {StairLevel("RoadPart_0", 3.0f)};
  StartGame();
  const std::vector<Ref<Link>> before = chain().links;
  SwitchOn(Named("Stair"));
  EXPECT_TRUE(stair().affectedPlayers.empty()) << "not even recorded";
  EXPECT_EQ(chain().size, 8);
  EXPECT_EQ(chain().links, before);
}

TEST_F(RoadEnd, AChainWhoseFirstLinkIsAboveTheStepLosesNothingButSpendsTheStep) {
  plan.levels = {StairLevel("RoadPart_1", 0.1f)};
  StartGame();
  const std::vector<Ref<Link>> before = chain().links;
  SwitchOn(Named("Stair"));
  EXPECT_EQ(stair().affectedPlayers, (std::vector<Ref<Player>>{player()}));
  EXPECT_EQ(chain().size, 8);
  EXPECT_EQ(chain().links, before);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
}

TEST_F(RoadEnd, BodiesThatAreNotAPlayersLinksDoNotSpendTheStep) {
  plan.levels = {StairLevel("RoadPart_1", 3.0f, {0, 0, 40})};
  StartGame();
  PlaceStrangers({0, 0.5f, 40});
  SwitchOn(Named("Stair"));
  EXPECT_TRUE(stair().affectedPlayers.empty());
}

// Five upright links, the lowest two at or below the step: those two go,
// the third becomes the first, and the step never acts on that chain again.
TEST_F(RoadEnd, AStepTakesTheLinksAtOrBelowItOnce) {
  plan.startSize = 5;
  plan.levels = {StairLevel("RoadPart_1", 1.0f)};
  StartGame();
  Frames(30);  // the chain settles on its springs
  const Ref<Link> third = chain().links[2];
  SwitchOn(Named("Stair"));
  EXPECT_EQ(chain().size, 3);
  EXPECT_EQ(chain().links[0], third);
  EXPECT_EQ(third->order, 0);
  EXPECT_EQ(stair().affectedPlayers, (std::vector<Ref<Player>>{player()}));
  Named("Stair").SetActive(false);
  Frames(3);
  SwitchOn(Named("Stair"));  // the same chain meets the step again
  EXPECT_EQ(chain().size, 3);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
}

// A step over every link but the top one, or over all of them: the chain
// gives up its last link as well, and the level ends; completed only if the
// finish line was crossed first.
TEST_F(RoadEnd, AStepOverAllButTheTopLinkTakesTheWholeChainAndEndsTheLevel) {
  struct Case {
    const char* name;
    float height;
    bool finishFirst;
  };
  for (const Case& c : {Case{"all but the top link", 2.0f, false}, Case{"every link", 10.0f, false},
                        Case{"every link, after the finish", 10.0f, true},
                        Case{"all but the top, after the finish", 2.0f, true}}) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    plan.startSize = 5;
    plan.levels = {StairLevel("RoadPart_1", c.height)};
    StartGame();
    Frames(30);
    if (c.finishFirst) SwitchOn(finish());
    if (c.height < 10.0f) {
      // Just above the second link from the top, wherever the chain stands now.
      engine::Transform& step = Named("Stair").transform();
      const float below = chain().links[3]->transform().position().y;
      ASSERT_GT(chain().links[4]->transform().position().y, below + 0.02f);
      step.SetPosition({step.position().x, below + 0.01f, step.position().z});
    }
    SwitchOn(Named("Stair"));
    EXPECT_EQ(chain().size, 0);
    EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelEnd));
    EXPECT_FALSE(player()->pathFollower->enabled());
    Seconds(1.0);
    EXPECT_EQ(Shown(), c.finishFirst ? (std::vector<int>{2, 4, 6, 7}) : (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(M_Level::LevelNumber(), c.finishFirst ? 1 : 0);
  }
}

}  // namespace
