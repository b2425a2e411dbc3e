// A level's states from creation to the end of play, the choice of its
// template, and the replacement of level, player and enemy between attempts.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;
using game::test::LevelPlan;
using Lines = std::vector<std::string>;

namespace {

// The fixture adds a count of scene roots by name. Tests use it after a level or chain is
// recreated: one root with that name means the old object was replaced, two would mean a new one
// was put beside it. Objects that sit under a parent are not counted.
struct LevelProgression : GameScene {
  int RootsNamed(const std::string& name) const {
    int n = 0;
    for (const Transform* root : Scene::Current().roots())
      if (root->gameObject().name() == name) ++n;
    return n;
  }
};

// Without frames nothing starts on its own: each Progress is the test's.
TEST_F(LevelProgression, ProgressWalksTheStatesThenOnlyLogs) {
  Load();
  // The level is built straight from a template of its own, so it takes its first state only from
  // the Progress calls below.
  Level& fresh = *Instantiate(LevelTemplate(LevelPlan("Fresh")));
  EXPECT_EQ(level(), &fresh) << "a level makes itself current while it is built";
  JoystickController::I()->gameObject().SetActive(false);
  JoystickSettings fixedBase = joystick->settings();
  fixedBase.type = JoystickType::Fixed;  // a base that a release does not hide by itself
  joystick->SetSettings(fixedBase);
  joystick->backgroundObject()->SetActive(true);
  log.Clear();

  fresh.Progress();
  EXPECT_TRUE(fresh.IsProgression(Level::Progression::Initialization));
  EXPECT_TRUE(JoystickController::I()->gameObject().activeSelf()) << "the joystick is shown";
  EXPECT_FALSE(joystick->isPressed()) << "pressed and released at once";
  EXPECT_FALSE(joystick->backgroundObject()->activeSelf());
  EXPECT_FALSE(hand->activeSelf());

  fresh.Progress();
  EXPECT_TRUE(fresh.IsProgression(Level::Progression::LevelStart_Stage_1)) << "LevelReady moves on at once";
  EXPECT_TRUE(hand->activeSelf()) << "LevelReady shows the hand";
  EXPECT_TRUE(fresh.canBeCompleted);

  fresh.Progress();
  EXPECT_TRUE(fresh.IsProgression(Level::Progression::LevelEnd));
  EXPECT_EQ(Shown(), (std::vector<int>{1, 4, 6})) << "no finish line: the level failed";

  // A level at its end stays there. Each further call adds one log line and repeats none of the
  // end's effects, which the single error vibration below confirms.
  fresh.Progress();
  fresh.Progress();
  EXPECT_TRUE(fresh.IsProgression(Level::Progression::LevelEnd));
  // Three calls produce four state lines, because the second one passes through LevelReady to
  // LevelStart_Stage_1 in the same call. The last two calls give the two closing lines.
  EXPECT_EQ(log.Lines(), (Lines{"Current progression: Initialization", "Current progression: LevelReady",
                                "Current progression: LevelStart_Stage_1", "Current progression: LevelEnd",
                                "No further progression.", "No further progression."}));
  EXPECT_EQ(haptics.Events(), (std::vector<HapticEvent>{HapticNotification::Error})) << "the end acted once";
}

// With canBeCompleted false the state still moves to LevelEnd, but even a won end stores no new
// number, reports nothing, vibrates nothing and leaves the input alone.
TEST_F(LevelProgression, TheEndOfALevelThatCannotBeCompletedChangesNothing) {
  StartGameWithSplashOpen();
  Touch();
  Frames(1);
  level()->canBeCompleted = false;
  // The start of a game already reports an event, so both recorders are emptied to leave only what
  // the end itself would send.
  haptics.Clear();
  analytics.Clear();
  EndLevel(true);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelEnd));
  // Effects that come with a delay get time to show up; checking at once could pass too early.
  Seconds(2.0);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 4, 6, 8}));
  EXPECT_TRUE(haptics.Events().empty());
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(M_Level::LevelNumber(), 0);
  EXPECT_TRUE(JoystickController::I()->gameObject().activeSelf());
  EXPECT_TRUE(joystick->isPressed()) << "the joystick is left as it was";
  EXPECT_EQ(M_Input::I()->inputStatus, M_Input::InputStatus::Idle);
}

// SetProgression only writes the state, while Progress also logs and acts on it. The 1.5 s wait
// would reveal a delayed effect as a log line, a change in what is shown or a hidden joystick.
TEST_F(LevelProgression, SetProgressionRunsNoTransition) {
  StartGame();
  log.Clear();
  level()->SetProgression(Level::Progression::LevelEnd);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelEnd));
  Seconds(1.5);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Shown(), (std::vector<int>{1, 4, 6, 8}));
  EXPECT_TRUE(JoystickController::I()->gameObject().activeSelf());
}

TEST_F(LevelProgression, ProgressDelayedAdvancesOnceAfterTheDelay) {
  StartGame();
  level()->ProgressDelayed(0.5f);
  // A frame is 1/120 s, so 0.5 s is 60 frames: after 59 the level must still be in play, and the
  // next frame ends it.
  Frames(59);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
  Frames(1);
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelEnd));
  EXPECT_EQ(LinesLike("Current progression: LevelEnd"), 1);
}

// The template for the stored number: the levels repeat, and a number that
// somehow went negative still picks one by its non-negative remainder.
TEST_F(LevelProgression, TheTemplateFollowsTheStoredNumberAndTheLabelShowsItPlusOne) {
  // An empty stored value stands for a deleted key, which must act like number 0.
  struct Case {
    std::optional<int> stored;
    bool overridden;
    const char* level;
    const char* label;
  };
  plan.overridden = LevelPlan("Override");
  StartGame();
  M_Level& levels = *M_Level::I();
  // The loop empties this field for the cases without an override, so the template is kept here to
  // be put back for the others.
  const Template<Level> overridden = levels.overridenLevel;
  // With three templates, 7 leaves remainder 1 and picks Level_1. C++ gives -4 % 3 as -1, which
  // has to be raised by 3 to the index 2. INT_MIN leaves -2 and so picks Level_1. The label for
  // INT_MAX is 2147483648, which does not fit in an int, so the plus one needs a wider type.
  for (const Case& c : {Case{std::nullopt, false, "Level_0", "level 1"}, Case{0, false, "Level_0", "level 1"},
                        Case{7, false, "Level_1", "level 8"}, Case{2, false, "Level_2", "level 3"},
                        Case{3, false, "Level_0", "level 4"}, Case{-1, false, "Level_2", "level 0"},
                        Case{-4, false, "Level_2", "level -3"}, Case{INT_MIN, false, "Level_1", "level -2147483647"},
                        Case{INT_MAX, false, "Level_1", "level 2147483648"}, Case{7, true, "Override", "level 8"},
                        Case{std::nullopt, true, "Override", "level 1"}}) {
    SCOPED_TRACE(testing::Message() << (c.stored ? std::to_string(*c.stored) : "no key")
                                    << (c.overridden ? ", overridden" : ""));
    if (c.stored) {
      M_Level::SetLevelNumber(*c.stored);
    } else {
      Prefs::DeleteKey("LevelNumber");
    }
    levels.overridenLevel = c.overridden ? overridden : Template<Level>{};
    // A Ref compares equal to null once its object is destroyed, so it can outlive the level. No
    // frame runs between CreateLevel and the check, hence a destruction put off to the end of the
    // frame would fail here.
    const Ref<Level> old = level();
    levels.CreateLevel();
    EXPECT_TRUE(old == nullptr) << "the old level is destroyed at once";
    EXPECT_EQ(levelName(), c.level);
    EXPECT_EQ(levelLabel->text(), c.label);
    // Neighbouring cases can pick the same template, as the first two do with Level_0, so the name
    // alone would not show whether the old level is gone.
    EXPECT_EQ(RootsNamed(c.level), 1);
  }
}

TEST_F(LevelProgression, TheGameStartReportsTheStoredNumber) {
  // The number must be stored before the game starts, since the first level is chosen from it.
  // Analytics gets the raw 7, while the label shows 8.
  M_Level::SetLevelNumber(7);
  StartGame();
  EXPECT_EQ(levelName(), "Level_1");
  EXPECT_EQ(levelLabel->text(), "level 8");
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].levelText, "7");
}

TEST_F(LevelProgression, UpdateLevelTextShowsAnyOtherTextAsItIs) {
  StartGame();
  M_Level::I()->UpdateLevelText("Bonus round");
  EXPECT_EQ(levelLabel->text(), "Bonus round");
  // The label is built from the number stored at the time of the call: 41 is shown as 42.
  M_Level::SetLevelNumber(41);
  M_Level::I()->UpdateLevelText("");
  EXPECT_EQ(levelLabel->text(), "level 42");
}

// A broken set of templates: the message, a pause request, nothing made, and
// the game goes on.
TEST_F(LevelProgression, AMissingTemplateIsLoggedAndAsksForAPause) {
  // Each case breaks one template list after a good start, calls the matching creator and names
  // the message it must log. The last function tells whether the old object went without a
  // successor.
  struct Case {
    const char* name;
    std::function<void(M_Level&)> breakIt;
    std::function<void(M_Level&)> create;
    const char* line;
    std::function<bool()> gone;
  };
  // With two chains the player comes from the second template, so a list cut down to one entry
  // fails just like an empty one.
  const std::vector<Case> cases{
      {"no level", [](M_Level& m) { m.levelPrefabs.clear(); }, [](M_Level& m) { m.CreateLevel(); }, "Level is NULL",
       [this] { return level() == nullptr; }},
      {"no player", [](M_Level& m) { m.playerPrefabs.clear(); }, [](M_Level& m) { m.CreatePlayer(); },
       "Player is NULL", [this] { return player() == nullptr; }},
      {"two chains, one player template", [](M_Level& m) { m.playerPrefabs.resize(1); },
       [](M_Level& m) { m.CreatePlayer(); }, "Player is NULL", [this] { return player() == nullptr; }},
      {"no enemy", [](M_Level& m) { m.enemyPrefabs.clear(); }, [](M_Level& m) { m.CreateEnemy(); }, "Enemy is NULL",
       [this] { return enemy() == nullptr; }},
  };
  // CreateEnemy does nothing in a single-player game, so the enemy case needs two chains to reach
  // its message.
  plan.multiPlayer = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame();
    // Only the difference is checked, so the count need not start at zero for each case.
    const int pauses = engine.pauseRequests();
    c.breakIt(*M_Level::I());
    log.Clear();
    c.create(*M_Level::I());
    EXPECT_EQ(log.Lines(), (Lines{c.line, "Pause requested"}));
    EXPECT_EQ(engine.pauseRequests(), pauses + 1);
    EXPECT_TRUE(c.gone()) << "the old one is destroyed, nothing replaces it";
    // From here on an empty log is the proof that frames, a touch and a release cope with the
    // missing object.
    log.Clear();
    Seconds(1.0);
    Touch();
    Frames(5);
    Lift();
    Frames(5);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(LevelProgression, AGameWithoutAnyTemplatesRunsOn) {
  plan.levels.clear();
  plan.playerTemplates = 0;
  Load();
  Frames(kFirstLevelFrame);
  EXPECT_EQ(log.Lines(), (Lines{"Level is NULL", "Pause requested", "Player is NULL", "Pause requested"}));
  EXPECT_EQ(engine.pauseRequests(), 2);
  EXPECT_EQ(level(), nullptr);
  EXPECT_EQ(player(), nullptr);
  EXPECT_EQ(analytics.Events().size(), 1u) << "the start is still reported";
  EXPECT_EQ(Shown(), (std::vector<int>{1, 4, 6, 8}));
  Touch();
  Drag({0.5f, 0});
  Seconds(1.0);
  Lift();
  Seconds(1.0);
  M_Game::I()->GameRetry();
  Seconds(1.0);
  // The retry tries the level and the player again, and both fail again: two requests from the
  // start plus two more.
  EXPECT_EQ(engine.pauseRequests(), 4);
  EXPECT_EQ(LinesLike("Level is NULL"), 2);
}

TEST_F(LevelProgression, CreateEnemyInASinglePlayerGameNeitherDestroysNorCreates) {
  StartGame();
  // Instantiating a Player_2 chain is enough to make it the current enemy. If CreateEnemy
  // destroyed the old enemy before looking at the game mode, this one would vanish.
  Player& leftOver = *Instantiate(PlayerTemplate("Enemy", Player::Owner::Player_2, plan.chain));
  ASSERT_EQ(enemy(), &leftOver);
  log.Clear();
  M_Level::I()->CreateEnemy();
  EXPECT_EQ(enemy(), &leftOver);
  EXPECT_EQ(RootsNamed("Enemy"), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelProgression, ATwoChainGameUsesTheSecondPlayerTemplateAndReplacesBothChains) {
  plan.multiPlayer = true;
  StartGameWithSplashOpen();
  ASSERT_NE(player(), nullptr);
  ASSERT_NE(enemy(), nullptr);
  EXPECT_EQ(player()->gameObject().name(), "Player (two chains)");
  EXPECT_EQ(enemy()->gameObject().name(), "Enemy");
  EXPECT_EQ(LinesLike("Enemy created"), 1);
  const Ref<Player> oldPlayer = player(), oldEnemy = enemy();
  M_Game::I()->GameRetry();
  // Both chains must have been replaced within 0.65 s of the retry.
  Seconds(0.65);
  EXPECT_TRUE(oldPlayer == nullptr);
  EXPECT_TRUE(oldEnemy == nullptr);
  EXPECT_EQ(RootsNamed("Player (two chains)"), 1);
  EXPECT_EQ(RootsNamed("Enemy"), 1);
  // The retry must pick the two-chain template again, not fall back to the single one.
  EXPECT_EQ(RootsNamed("Player"), 0);
}

// A level file can ask for the enemy and its own speed: that level runs two
// chains at that speed in a single-player game; the next level need not.
TEST_F(LevelProgression, ALevelThatAsksForTheEnemyRunsTwoChainsAtItsSpeed) {
  plan.levels = {LevelPlan("Race"), LevelPlan("Alone")};
  // Only the first level is changed; the second keeps its defaults and so shows what remains after
  // the race.
  plan.levels[0].extra = [](GameObject& level) {
    Level& l = *level.GetComponent<Level>();
    l.enemy = true;
    l.movementSpeed = 14.0f;
  };
  StartGameWithSplashOpen();
  ASSERT_NE(enemy(), nullptr);
  EXPECT_EQ(player()->gameObject().name(), "Player (two chains)");
  EXPECT_FLOAT_EQ(player()->movementSpeed, 14.0f);
  EXPECT_FLOAT_EQ(enemy()->movementSpeed, 14.0f);
  // The stored number decides what the retry builds: 1 selects "Alone", where 0 would run the race
  // again.
  M_Level::SetLevelNumber(1);
  M_Game::I()->GameRetry();
  Seconds(0.65);
  EXPECT_EQ(RootsNamed("Player"), 1);
  EXPECT_EQ(RootsNamed("Enemy"), 0) << "the race's enemy does not run on into the next level";
  EXPECT_FLOAT_EQ(player()->movementSpeed, M_Logic::I()->movementSpeed);
}

TEST_F(LevelProgression, TheRoadIsTheRoadPartsInTheOrderTheyWereCreated) {
  plan.levels = {LevelPlan("Road")};
  plan.levels[0].roadParts = 3;
  StartGame();
  const RoadPartContainer& roads = *RoadPartContainer::I();
  ASSERT_EQ(roads.objects.size(), 3u);
  ASSERT_EQ(level()->splines.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    // The cast gives null for an object of another type, and the assertion then stops the test
    // before the pointer is used.
    const auto* part = dynamic_cast<const RoadPart*>(roads.objects[k].Get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->gameObject().name(), "RoadPart_" + std::to_string(k));
    EXPECT_EQ(part->transform().parent(), &roads.transform()) << "placed under its container";
    EXPECT_EQ(level()->splines[k], part->spline);
  }
  EXPECT_EQ(player()->pathFollower->splines(), level()->splines) << "the follower takes the whole road";
}

}  // namespace
