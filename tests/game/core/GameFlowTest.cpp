// The life of a play: the first level, restarts behind the splash, and the
// completion and failure sequences with their screens, haptics and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;
using Screens = std::vector<int>;

namespace {

// Holds the expected sets of visible screens, by index in the menu's list, and short accessors for
// the managers. Screen 1 belongs to play, 2 to completion and 3 to failure, while 4 and 6 stay up
// in these three states. Screen 8 accompanies running play and 7 the complete screen, so kFailing
// is play with 8 already gone.
struct GameFlow : GameScene {
  const Screens kPlay{1, 4, 6, 8};
  const Screens kComplete{2, 4, 6, 7};
  const Screens kFailing{1, 4, 6};
  const Screens kFail{3, 4, 6};

  M_Game& game() const { return *M_Game::I(); }
  M_Star& stars() const { return *M_Star::I(); }
  bool steering() const { return JoystickController::I()->gameObject().activeSelf(); }
  M_Input::InputStatus inputStatus() const { return M_Input::I()->inputStatus; }
  // Picks out the start reports, so that a test can count attempts without regard to the failures
  // in between.
  std::vector<AnalyticsEvent> Starts() const {
    std::vector<AnalyticsEvent> starts;
    for (const AnalyticsEvent& e : analytics.Events())
      if (e.name == "GameStart") starts.push_back(e);
    return starts;
  }
  // Reports carry the level number as text counted from 0, while the label on screen shows that
  // number plus one: report "0" goes with "level 1".
  static AnalyticsEvent Start(std::string level) { return {"GameStart", std::move(level), false, 0, {}}; }
  static AnalyticsEvent Failed(std::string level) { return {"GameFinish", std::move(level), false, 0, {}}; }
};

TEST_F(GameFlow, TheFirstLevelIsBuiltAFifteenthOfASecondAfterTheStartPlusOneFrame) {
  Load();
  M_Camera::I()->framingRig->SetEnabled(false);  // so the placed camera stays where the flow put it
  EXPECT_EQ(Time::targetFrameRate(), 120) << "set by M_Game when it is created";
  // Stops one frame short. The routine starts in frame 1, its zero wait ends in frame 2 and 0.15 s
  // is 18 more frames, so the level appears in frame 20.
  Frames(kFirstLevelFrame - 1);
  EXPECT_EQ(level(), nullptr);
  EXPECT_TRUE(game().coroutineStarted);
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_TRUE(log.Lines().empty());

  Frames(1);
  ASSERT_NE(level(), nullptr);
  EXPECT_FALSE(game().coroutineStarted);
  EXPECT_EQ(levelName(), "Level_0");
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1)) << "before its first update";
  // Compares the whole log, so the order counts too: the player is created after the level, and
  // the progression starts once both exist.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Level created", "Player created",
                                                   "Current progression: Initialization",
                                                   "Current progression: LevelReady",
                                                   "Current progression: LevelStart_Stage_1"}));
  EXPECT_EQ(Shown(), kPlay);
  EXPECT_EQ(levelLabel->text(), "level 1");
  EXPECT_EQ(inputStatus(), M_Input::InputStatus::Idle);
  EXPECT_TRUE(hand->activeSelf()) << "the hand invites the first touch";
  EXPECT_TRUE(steering());
  EXPECT_FALSE(joystick->backgroundObject()->activeSelf()) << "the base waits hidden for the first touch";
  EXPECT_EQ(analytics.Events(), (std::vector<AnalyticsEvent>{Start("0")}));
  ASSERT_NE(player(), nullptr);
  // With the rig switched off, the camera keeps the spot the flow gave it, 13 units behind the
  // player along z and without rotation.
  EXPECT_EQ(camera->transform().position(), player()->transform().position() - Vector3(0, 0, 13));
  EXPECT_EQ(camera->transform().rotation(), Quaternion(1, 0, 0, 0));
  EXPECT_GT(splashMask->transform().localScale().x, 0.0f) << "the splash opens while the level is built";
  Seconds(0.5);
  EXPECT_EQ(splashMask->transform().localScale(), Vector3(1000.0f));
}

// Two presses of the restart buttons in quick succession.
TEST_F(GameFlow, ASecondRestartPressWhileOneRunsDoesNothing) {
  enum class Press { Retry, NextLevel };
  struct Case {
    Press first, second;
  };
  // Goes through the same two entry points as the buttons, so the guard against a running routine
  // is tested from outside.
  auto press = [this](Press p) { p == Press::Retry ? game().GameRetry() : game().GameNextLevel(); };
  StartGameWithSplashOpen();
  for (const Case& c : {Case{Press::NextLevel, Press::NextLevel}, Case{Press::Retry, Press::Retry},
                        Case{Press::NextLevel, Press::Retry}, Case{Press::Retry, Press::NextLevel}}) {
    SCOPED_TRACE(testing::Message() << "first " << int(c.first) << ", second " << int(c.second));
    Seconds(0.5);  // the splash is open again
    haptics.Clear();
    log.Clear();
    // A Ref and not a plain pointer, since it compares equal to null once the level is destroyed;
    // the checks below rely on that.
    const Ref<Level> old = level();
    press(c.first);
    Frames(3);
    press(c.second);
    // A retry clears canBeCompleted and a next-level press leaves it set. After NextLevel then
    // Retry it must still be true, which shows that the ignored retry did not reach the level.
    EXPECT_EQ(old->canBeCompleted, c.first != Press::Retry) << "the second press changed nothing on the level";
    EXPECT_EQ(haptics.Count(HapticNotification::Success), c.first == Press::NextLevel ? 1 : 0);
    // Closing takes 0.5 s and the pause 0.15 s, counted from the first press, so the three frames
    // already run leave a small margin here.
    Seconds(0.5 + 0.15);
    EXPECT_TRUE(old == nullptr);
    EXPECT_EQ(LinesLike("Level created"), 1);
    EXPECT_EQ(haptics.Events().size(), c.first == Press::NextLevel ? 1u : 0u);
    // Long enough for a second routine, had one been queued, to build another level and log it.
    Seconds(1.0);
    EXPECT_EQ(LinesLike("Level created"), 1) << "no second routine";
    EXPECT_FALSE(game().coroutineStarted);
  }
  // One start from the initial load and one from each of the four cases; the analytics are not
  // cleared between cases.
  EXPECT_EQ(Starts().size(), 5u);
}

// A retry while the level runs: the old level ends nothing while the splash
// closes over it, whichever way it ends, and the same level comes back.
TEST_F(GameFlow, ARetryDuringPlayRebuildsTheSameLevelAndTheOldOneCanNoLongerEnd) {
  for (bool reachedFinish : {true, false}) {
    SCOPED_TRACE(reachedFinish ? "ends at the finish" : "ends without it");
    StartGameWithSplashOpen();
    haptics.Clear();
    analytics.Clear();
    const Ref<Level> old = level();
    game().GameRetry();
    EXPECT_FALSE(old->canBeCompleted);
    // Halfway through the closing splash, so the old level still exists when it is made to end.
    Seconds(0.25);
    EndLevel(reachedFinish);
    EXPECT_TRUE(old->IsProgression(Level::Progression::LevelEnd));
    // The number stays at 0 even when the finish was reached, because the retry had already taken
    // away the level's right to complete.
    EXPECT_EQ(M_Level::LevelNumber(), 0);
    EXPECT_TRUE(haptics.Events().empty());
    EXPECT_FALSE(confetti->IsPlaying());
    EXPECT_EQ(Shown(), kPlay);
    EXPECT_TRUE(steering()) << "the joystick is left as it was";
    EXPECT_EQ(inputStatus(), M_Input::InputStatus::Idle);
    // Closing takes 0.5 s from an open splash, then the 0.15 s pause.
    Frames(60 + 18 - 30 - 1);
    EXPECT_TRUE(old != nullptr);
    Frames(1);
    EXPECT_TRUE(old == nullptr);
    EXPECT_EQ(levelName(), "Level_0");
    EXPECT_EQ(levelLabel->text(), "level 1");
    // Outlasts both end sequences, whose last steps come 1.0 s after a failure and 1.75 s after a
    // completion.
    Seconds(2.0);
    EXPECT_EQ(Shown(), kPlay) << "no screen of the old level ever comes";
    EXPECT_TRUE(haptics.Events().empty());
    // The list was cleared after loading, so the one start belongs to the rebuilt level, and a
    // failure of the old level would show here.
    EXPECT_EQ(analytics.Events(), (std::vector<AnalyticsEvent>{Start("0")}));
    log.Clear();  // the next case loads a fresh scene
  }
}

// The splash may still be opening: closing starts from where it has got to.
TEST_F(GameFlow, ARestartThatInterruptsTheOpeningClosesInItsShareOfTheTime) {
  StartGame();
  Frames(23);  // 24 advances of the opening: 0.2 s of 0.5
  EXPECT_NEAR(splashMask->transform().localScale().x, 400.0f, 1e-3f);
  const Ref<Level> old = level();
  game().GameRetry();
  // Closing from scale 400 of 1000 takes 0.4 of the 0.5 s, which is 24 frames, and the pause adds
  // 18. The rebuild thus comes in frame 42 instead of frame 78, and this stops one frame before
  // it.
  Frames(24 + 18 - 1);
  EXPECT_TRUE(old != nullptr);
  Frames(1);
  EXPECT_TRUE(old == nullptr);
  EXPECT_NE(level(), nullptr);
}

TEST_F(GameFlow, ACompletionRaisesTheLevelNumberAtOnceAndShowsAtMostThreeStars) {
  StartGameWithSplashOpen();
  struct Case {
    int counted, shown;
  };
  // Counts completions across the cases, which share one scene and one store, so the level number
  // keeps rising from case to case.
  int completed = 0;
  for (const Case& c : {Case{5, 3}, Case{3, 3}, Case{2, 2}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.counted << " stars counted");
    haptics.Clear();
    analytics.Clear();
    stars().currentLevelStarCount = c.counted;
    EndLevel(true);
    ++completed;
    EXPECT_EQ(M_Level::LevelNumber(), completed);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_EQ(Haptics(), (std::vector<HapticEvent>{HapticNotification::Success}));
    EXPECT_EQ(inputStatus(), M_Input::InputStatus::None);
    EXPECT_FALSE(steering());
    // One frame short of the 1.0 s wait. The count is still as collected here, 5 in the first
    // case, and drops to 3 together with the complete screen.
    Frames(119);
    EXPECT_EQ(Shown(), kPlay);
    EXPECT_EQ(stars().currentLevelStarCount, c.counted);
    Frames(1);  // 1.0 s
    EXPECT_EQ(Shown(), kComplete);
    EXPECT_EQ(stars().currentLevelStarCount, c.shown);
    // Again one frame short: 0.75 s is 90 frames.
    Frames(89);
    EXPECT_FALSE(coins->IsPlaying());
    Frames(1);  // 0.75 s more: the money is collected
    EXPECT_TRUE(coins->IsPlaying());
    EXPECT_TRUE(analytics.Events().empty()) << "a completion sends no finish report";
    EXPECT_EQ(Haptics().size(), 1u);

    // GameRetry from the complete screen plays the next level: the number is already raised.
    game().GameRetry();
    Seconds(0.65);
    // There are three level templates and the number wraps around them: after completions 1 to 4
    // the levels are Level_1, Level_2, Level_0 and Level_1. The label does not wrap and goes on to
    // "level 5".
    EXPECT_EQ(levelName(), "Level_" + std::to_string(completed % 3));
    EXPECT_EQ(levelLabel->text(), "level " + std::to_string(completed + 1));
    EXPECT_EQ(analytics.Events(), (std::vector<AnalyticsEvent>{Start(std::to_string(completed))}));
    EXPECT_EQ(Shown(), kPlay);
    EXPECT_EQ(stars().currentLevelStarCount, 0);
    EXPECT_FALSE(confetti->IsPlaying()) << "a new level stops the effects";
    EXPECT_TRUE(confetti->particles().empty());
    EXPECT_FALSE(coins->IsPlaying());
    EXPECT_EQ(inputStatus(), M_Input::InputStatus::Idle);
    EXPECT_TRUE(steering());
    // Lets the splash open fully, so that the next case's restart again takes the full 0.65 s.
    Seconds(0.5);
  }
}

// A store damaged to hold the largest number: a completion keeps it there
// instead of overflowing into the negative numbers.
TEST_F(GameFlow, ACompletionAtTheLargestStoredNumberKeepsIt) {
  // Stored before the scene loads, so the very first level is already chosen from it.
  M_Level::SetLevelNumber(INT_MAX);
  StartGameWithSplashOpen();
  // 2147483647 leaves a remainder of 1 when divided by the three templates.
  EXPECT_EQ(levelName(), "Level_1");
  EndLevel(true);
  EXPECT_EQ(M_Level::LevelNumber(), INT_MAX);
  Seconds(2.0);
  game().GameNextLevel();
  Seconds(0.65);
  EXPECT_EQ(levelName(), "Level_1");
  // The label adds one to the number, giving a value that no longer fits an int of 32 bits, so the
  // sum has to be made in a wider type.
  EXPECT_EQ(levelLabel->text(), "level 2147483648");
}

// A restart after a completion: the routine notices that its level is gone.
TEST_F(GameFlow, TheCompletionRoutineLetsARestartCutItShort) {
  // The last two fields say whether the complete screen and the coin effect are expected at some
  // moment after the end, not whether they are still there at the close.
  struct Case {
    const char* name;
    double pressAfter;  // seconds after the end; < 0: no press
    bool screen, coins;
  };
  for (const Case& c : {Case{"no press", -1.0, true, true}, Case{"rebuilt in the first wait", 0.1, false, false},
                        Case{"rebuilt in the second wait", 1.05, true, false}}) {
    SCOPED_TRACE(c.name);
    StartGameWithSplashOpen();
    stars().currentLevelStarCount = 5;
    haptics.Clear();
    EndLevel(true);
    if (c.pressAfter >= 0) {
      Seconds(c.pressAfter);
      game().GameNextLevel();
    }
    // Watches up to 2.0 s after the end, past the coins at 1.75 s. A rebuild comes 0.65 s after
    // its press: pressed at 0.1 it happens at 0.75, before the screen is due at 1.0; pressed at
    // 1.05 it happens at 1.70, after the screen but just before the coins.
    const double rest = 2.0 - std::max(0.0, c.pressAfter);
    bool screenSeen = false, coinsSeen = false;
    for (int f = 0; f < static_cast<int>(rest * 120); ++f) {
      Frames(1);
      // Sampled every frame, because a rebuild takes the screen down again and a single look at
      // the end would miss it.
      screenSeen = screenSeen || Shown() == kComplete;
      coinsSeen = coinsSeen || coins->IsPlaying();
    }
    EXPECT_EQ(screenSeen, c.screen);
    EXPECT_EQ(coinsSeen, c.coins);
    if (c.pressAfter >= 0 && c.pressAfter < 1.0) {
      EXPECT_EQ(stars().currentLevelStarCount, 0) << "the new level's count is left alone";
      EXPECT_EQ(Shown(), kPlay);
    }
    // The completion raises the number once, and the next-level press must not raise it again.
    EXPECT_EQ(M_Level::LevelNumber(), 1);
    // The completion's success, and the next level's when it was pressed: nothing else.
    EXPECT_EQ(haptics.Count(HapticNotification::Success), c.pressAfter >= 0 ? 2 : 1);
    // The total equals the number of successes, so no other kind of haptic was played.
    EXPECT_EQ(haptics.Events().size(), static_cast<std::size_t>(haptics.Count(HapticNotification::Success)));
    Prefs::DeleteAll();  // the next case loads a fresh scene on a fresh store
  }
}

TEST_F(GameFlow, AFailureShowsThePlayScreenThenTheFailScreenASecondLater) {
  StartGameWithSplashOpen();
  haptics.Clear();
  analytics.Clear();
  EndLevel(false);
  // Screen 8 leaves at once, while the fail screen waits for its second to pass.
  EXPECT_EQ(Shown(), kFailing);
  EXPECT_EQ(Haptics(), (std::vector<HapticEvent>{HapticNotification::Error}));
  EXPECT_EQ(analytics.Events(), (std::vector<AnalyticsEvent>{Failed("0")}));
  EXPECT_EQ(inputStatus(), M_Input::InputStatus::None);
  EXPECT_FALSE(steering());
  EXPECT_EQ(M_Level::LevelNumber(), 0);
  EXPECT_FALSE(confetti->IsPlaying());
  Frames(119);
  EXPECT_EQ(Shown(), kFailing);
  Frames(1);
  EXPECT_EQ(Shown(), kFail);
  // Nothing further follows the fail screen: no other screen and no second haptic.
  Seconds(2.0);
  EXPECT_EQ(Shown(), kFail);
  EXPECT_EQ(Haptics().size(), 1u);

  game().GameRetry();
  Seconds(0.65);
  EXPECT_EQ(levelName(), "Level_0") << "the same level again";
  EXPECT_EQ(levelLabel->text(), "level 1");
  EXPECT_EQ(Shown(), kPlay);
  EXPECT_EQ(Haptics().size(), 1u) << "a retry gives no haptics";
}

TEST_F(GameFlow, TheAnalyticsHearOfEveryStartAndOfFailuresOnly) {
  StartGameWithSplashOpen();
  EndLevel(false);
  // Each wait lets the running sequence finish before the next press: the fail screen needs 1.0 s,
  // a rebuild with its opening splash 1.15 s and a completion 1.75 s.
  Seconds(1.5);
  game().GameRetry();
  Seconds(1.5);
  EndLevel(true);
  Seconds(2.0);
  game().GameNextLevel();
  Seconds(1.5);
  EndLevel(false);
  // The third start follows straight after the second, because the completion of level 0 between
  // them sends nothing.
  EXPECT_EQ(analytics.Events(),
            (std::vector<AnalyticsEvent>{Start("0"), Failed("0"), Start("0"), Start("1"), Failed("1")}));
}

TEST_F(GameFlow, WithVibrationOffTheEndsAndTheNextLevelButtonAreSilent) {
  // Written before the scene loads, so the setting is in place when the managers start.
  Prefs::SetInt("HAPTIC", 0);
  StartGameWithSplashOpen();
  EndLevel(false);
  Seconds(1.5);
  game().GameRetry();
  Seconds(1.5);
  EndLevel(true);
  Seconds(2.0);
  game().GameNextLevel();
  Seconds(1.0);
  // Covers three moments that would otherwise vibrate: the failure, the completion and the
  // next-level press.
  EXPECT_TRUE(haptics.Events().empty());
  EXPECT_EQ(levelName(), "Level_1");
}

// The end of play stops steering, whatever the finger still does.
TEST_F(GameFlow, TheEndOfPlayStopsSteeringAndStraightensBothChains) {
  plan.multiPlayer = true;
  StartGameWithSplashOpen();
  ASSERT_NE(enemy(), nullptr);
  Touch();
  // The offset has length 1, exactly one joystick radius, and the easing curves of the plan are
  // linear, so x arrives at the chain as 0.6.
  Drag({0.6f, 0.8f});
  Frames(1);
  ASSERT_TRUE(joystick->isPressed());
  EXPECT_NEAR(player()->linkContainer->springRotation.x, 0.6f, 1e-4f);
  // Set by hand, so that the enemy's chain has a bend for the end of the level to straighten.
  enemy()->linkContainer->springRotation = {0.3f, -0.4f};
  EndLevel(false);
  EXPECT_FALSE(steering());
  EXPECT_FALSE(joystick->isPressed());
  EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
  EXPECT_EQ(player()->linkContainer->springRotation, Vector2(0, 0));
  EXPECT_EQ(enemy()->linkContainer->springRotation, Vector2(0, 0));
  // The finger is still down from before the end; neither moving nor lifting it may bend the chain
  // again.
  Drag({-0.5f, 0.5f});
  Frames(30);
  EXPECT_EQ(player()->linkContainer->springRotation, Vector2(0, 0));
  Lift();
  Frames(1);
  EXPECT_EQ(player()->linkContainer->springRotation, Vector2(0, 0));
}

TEST_F(GameFlow, TheFirstTouchHidesTheHandAndSetsHeldOnce) {
  StartGame();
  ASSERT_TRUE(hand->activeSelf());
  EXPECT_FALSE(level()->heldOnce);
  Touch();
  Frames(1);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_TRUE(level()->heldOnce);
  Lift();
  // Longer than the two seconds after which the hand would return with runOnHold.
  Seconds(3.0);
  EXPECT_FALSE(hand->activeSelf()) << "without runOnHold the hand stays away";
  EXPECT_FALSE(game().IsInvoking());
}

TEST_F(GameFlow, WithRunOnHoldTheHandComesBackTwoSecondsAfterARelease) {
  plan.runOnHold = true;
  StartGame();
  Touch();
  Frames(1);
  Lift();
  Frames(1);
  EXPECT_TRUE(game().IsInvoking("HandOpen"));
  // Half of the two seconds, so the reappearance is still pending when the next touch comes.
  Seconds(1.0);
  Touch();  // pressed again first: the pending reappearance is cancelled
  Frames(1);
  EXPECT_FALSE(game().IsInvoking());
  Seconds(3.0);
  EXPECT_FALSE(hand->activeSelf());
  Lift();
  Frames(1);
  // The frame before took in the release and started the two seconds, which are 240 frames: hidden
  // after 239, back in the next.
  Frames(239);
  EXPECT_FALSE(hand->activeSelf());
  Frames(1);
  EXPECT_TRUE(hand->activeSelf());
}

TEST_F(GameFlow, TheHandStaysHiddenOnceTheLevelHasEnded) {
  plan.runOnHold = true;
  StartGame();
  Touch();
  Frames(1);
  Lift();
  Frames(1);
  EndLevel(false);
  // Outlasts the two seconds scheduled by the release before the level ended.
  Seconds(2.5);
  EXPECT_FALSE(hand->activeSelf()) << "the reappearance came after the end";
  // A direct call is refused as well, so the rule sits in HandOpen itself and does not depend on
  // cancelling the timer.
  game().HandOpen();
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(GameFlow, HandOpenInvokeSchedulesOnlyWithRunOnHold) {
  for (bool runOnHold : {false, true}) {
    SCOPED_TRACE(runOnHold ? "runOnHold" : "without runOnHold");
    plan.runOnHold = runOnHold;
    Load();
    // No frame runs after Load, so the delay cannot expire and the check sees just whether
    // something was scheduled.
    game().HandOpenInvoke(0.5f);
    EXPECT_EQ(game().IsInvoking("HandOpen"), runOnHold);
  }
}

TEST_F(GameFlow, TheMainMenuButtonOnlySwitchesScreens) {
  StartGameWithSplashOpen();
  const Ref<Level> current = level();
  game().GoToMainMenu();
  EXPECT_EQ(Shown(), (Screens{0, 4, 6}));
  Seconds(1.0);
  // The level behind the menu is the same object, neither rebuilt nor moved on in its progression.
  EXPECT_TRUE(current == level());
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
  EXPECT_FALSE(game().coroutineStarted);
}

TEST_F(GameFlow, OpenOnMainMenuGreetsOnlyTheFirstLevelOfASceneLoad) {
  Load();
  // Set after the scene is built but before the frame that creates the first level, which is when
  // the choice of screen is made.
  game().openOnMainMenu = true;
  Frames(kFirstLevelFrame);
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(Shown(), (Screens{0, 4, 6})) << "the first level waits behind the main menu";
  EXPECT_TRUE(level()->IsProgression(Level::Progression::LevelStart_Stage_1));
  game().GameRetry();
  Seconds(1.0);
  EXPECT_EQ(Shown(), kPlay) << "a later attempt goes straight into play";
}

TEST_F(GameFlow, WorldPointsAreFoundOnTheGroundPlaneUnderTheScreen) {
  Load();
  M_Camera::I()->framingRig->SetEnabled(false);
  // From height 10, a view tilted down by 45 degrees meets the ground 10 units ahead, and from z
  // -10 that is the origin. The point (540, 960) is the middle of the 1080 x 1920 screen.
  camera->transform().SetPositionAndRotation({0, 10, -10}, Euler(45, 0, 0));
  const Vector3 centre = M_Game::GetWorldPos({540, 960});
  EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-3f);
  // The right edge at half height: still on the ground plane, but to the right of the origin.
  const Vector3 right = M_Game::GetWorldPos({1080, 960});
  EXPECT_GT(right.x, 0.0f);
  EXPECT_NEAR(right.y, 0.0f, 1e-4f);
}

TEST_F(GameFlow, PickingFindsTheColliderUnderTheScreenPoint) {
  Load();
  M_Game::I()->gameObject().SetActive(false);  // no level: only what the test places
  // The camera looks along +z at the height of the crate's centre, so the middle of the screen
  // points straight at it from 10 units away.
  camera->transform().SetPositionAndRotation({0, 1, -10}, Quaternion(1, 0, 0, 0));
  GameObject& box = GameObject::Create("Crate");
  box.transform().SetPosition({0, 1, 0});
  box.AddComponent<BoxCollider>();
  EXPECT_EQ(M_Game::PickObject({540, 960}), &box);
  EXPECT_EQ(M_Game::PickObject({20, 1900}), nullptr) << "nothing up in the corner";
}

}  // namespace
