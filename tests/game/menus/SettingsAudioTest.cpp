// The settings panel, the sound switch and its button, the click sets and
// the sound cues the game's events play.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "game/base/GameEvents.h"
#include "tests/game/menus/MenuScene.h"

namespace menus_test {
namespace {

using Names = std::vector<std::string>;

struct Settings : MenuScene {
  M_Audio& audio() const { return *M_Audio::I(); }
  bool onShown() const { return soundButton->transform().GetChild(0)->gameObject().activeSelf(); }
  bool offShown() const { return soundButton->transform().GetChild(1)->gameObject().activeSelf(); }
  void SoundOff() { Prefs::SetInt("AUDIO", 0); }
};

TEST_F(Settings, ThePanelStartsClosedAndTheButtonTogglesIt) {
  Load();
  M_Settings& settings = *M_Settings::I();
  EXPECT_FALSE(settings.isOpen);
  EXPECT_FALSE(panel->activeSelf());
  settings.SettingPanelToggle();
  EXPECT_TRUE(settings.isOpen);
  EXPECT_TRUE(panel->activeSelf());
  settings.SettingPanelToggle();
  EXPECT_FALSE(settings.isOpen);
  EXPECT_FALSE(panel->activeSelf());
  settings.SettinsPanelOn();
  settings.SettinsPanelOn();
  EXPECT_TRUE(panel->activeSelf());
  settings.SettinsPanelOff();
  EXPECT_FALSE(settings.isOpen);
}

// Written back at creation, so the store holds 1 or 0 from the first launch
// on; the vibration switch is stored only when toggled.
TEST_F(Settings, TheSoundSwitchIsWrittenBackWhenCreatedAsOneOrZero) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  const std::vector<Case> cases{{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "first launch");
    plan.storedAudio = c.stored.value_or(-1000);
    Load();
    EXPECT_EQ(M_Audio::IsActive(), c.on);
    EXPECT_EQ(Prefs::GetInt("AUDIO", -7), c.on ? 1 : 0);
    EXPECT_FALSE(Prefs::HasKey("HAPTIC"));
    EXPECT_TRUE(M_Haptic::IsActive());
    EXPECT_EQ(onShown(), c.on);
    EXPECT_EQ(offShown(), !c.on);
  }
}

TEST_F(Settings, TheSoundButtonFlipsTheStoredSwitchAndItsPicture) {
  plan.storedAudio = 2;
  Load();
  audio().AudioToogle();
  EXPECT_EQ(Prefs::GetInt("AUDIO", -7), 1);
  EXPECT_TRUE(onShown());
  EXPECT_FALSE(offShown());
  audio().AudioToogle();
  EXPECT_EQ(Prefs::GetInt("AUDIO", -7), 0);
  EXPECT_FALSE(onShown());
  EXPECT_TRUE(offShown());
}

TEST_F(Settings, PlayDrawsOneClipOfTheChosenSetWhileSoundIsOn) {
  Load();
  std::set<std::string> heardA, heardB;
  for (int i = 0; i < 60; ++i) {
    game->assembly().recordedAudio()->Clear();
    audio().Play(M_Audio::AC::A);
    ASSERT_EQ(sounds().size(), 1u);
    heardA.insert(sounds()[0].name);
    game->assembly().recordedAudio()->Clear();
    audio().Play(M_Audio::AC::B);
    ASSERT_EQ(sounds().size(), 1u);
    heardB.insert(sounds()[0].name);
  }
  EXPECT_EQ(heardA, (std::set<std::string>{"click_0", "click_1", "click_2"}));
  EXPECT_EQ(heardB, (std::set<std::string>{"pop_0", "pop_1", "pop_2"}));
  game->assembly().recordedAudio()->Clear();
  audio().ButtonClick();
  audio().Play(static_cast<M_Audio::AC>(2));
  ASSERT_EQ(sounds().size(), 1u) << "a set that is neither A nor B plays nothing";
  EXPECT_EQ(sounds()[0].name.rfind("click_", 0), 0u);
}

TEST_F(Settings, WithSoundOffNothingPlays) {
  Load();
  SoundOff();
  audio().Play(M_Audio::AC::A);
  audio().Play(M_Audio::AC::B);
  audio().ButtonClick();
  for (std::string_view cue : M_Audio::CueNames()) audio().PlayCue(cue);
  menu().ChooseScene(0, 4, 6, -1, -1);
  GameEvents::Emit("level_end", {{"result", std::string("completed")}, {"links", 3LL}});
  EXPECT_TRUE(sounds().empty()) << testing::PrintToString(SoundNames());
}

TEST_F(Settings, AnEmptySetOrAnUnknownCueSaysSoOnceAndPlaysNothing) {
  Load();
  audio().A.clear();
  game->log().Clear();
  audio().Play(M_Audio::AC::A);
  audio().PlayCue("trumpet");
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(game->logLines(), (std::vector<std::string>{
                                  "M_Audio.Play on \"M_Audio\": clip set A is empty; nothing played",
                                  "M_Audio.PlayCue on \"M_Audio\": no cue named 'trumpet'; nothing played"}));
}

TEST_F(Settings, EveryCuePlaysItsOwnSynthesisedClip) {
  Load();
  game->log().Clear();
  for (std::string_view cue : M_Audio::CueNames()) audio().PlayCue(cue);
  EXPECT_EQ(SoundNames(), (Names{"click", "pop", "cut", "coin", "whoosh", "chime", "fail"}));
  EXPECT_TRUE(game->logLines().empty()) << testing::PrintToString(game->logLines());
}

// The feed's events, as the chain and the level send them.
TEST_F(Settings, TheGamesEventsPlayTheirCues) {
  struct Case {
    const char* what;
    std::string type;
    GameEventFields fields;
    Names heard;
  };
  auto change = [](long long owner, std::string cause, long long count) {
    return GameEventFields{{"owner", owner}, {"cause", std::move(cause)}, {"link", 3LL}, {"count", count}, {"size", 5LL}};
  };
  const std::vector<Case> cases{
      {"the player gains a link", "links_gained", change(1, "", 1), {"pop"}},
      {"at full size nothing is gained", "links_gained", change(1, "", 0), {}},
      {"a falling piece grows", "links_gained", change(0, "", 1), {}},
      {"the enemy grows", "links_gained", change(2, "", 1), {}},
      {"a blocker cuts", "links_lost", change(1, "blocker", 5), {"cut"}},
      {"a bullet cuts", "links_lost", change(1, "bullet", 3), {"cut"}},
      {"a cut of no named cause", "links_lost", change(1, "", 2), {"cut"}},
      {"a stair takes links", "links_lost", change(1, "stair", 2), {}},
      {"the enemy is cut", "links_lost", change(2, "blocker", 2), {}},
      {"completed", "level_end", {{"result", std::string("completed")}, {"links", 4LL}}, {"chime"}},
      {"failed", "level_end", {{"result", std::string("failed")}, {"links", 0LL}}, {"fail"}},
      {"the finish line", "finish", {{"owner", 1LL}}, {}},
      {"a progression", "progression", {{"state", std::string("LevelEnd")}}, {}},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->Step();  // a cue plays at most once a frame: each event in a frame of its own
    game->assembly().recordedAudio()->Clear();
    GameEvents::Emit(c.type, c.fields);
    EXPECT_EQ(SoundNames(), c.heard);
  }
}

TEST_F(Settings, TheScreensInViewChangingPlaysAWhoosh) {
  Load();
  menu().ChooseScene(0, 4, 6, -1, -1);
  EXPECT_EQ(SoundNames(), Names{"whoosh"});
  menu().ChooseScene(0, 4, 6, -1, -1);
  menu().ChooseScene(4, 0, 6, -1, -1);  // the same screens in another order
  EXPECT_EQ(SoundNames(), Names{"whoosh"});
  game->Step();  // a cue plays at most once a frame
  menu().ChooseScene(0, 4, -1, -1, -1);
  EXPECT_EQ(SoundNames(), (Names{"whoosh", "whoosh"}));
}

// The splash opening and the screens changing in one frame are one whoosh;
// another cue in that frame still plays, and the next frame whooshes again.
TEST_F(Settings, ACuePlaysAtMostOnceAFrame) {
  Load();
  audio().PlayCue("whoosh");
  audio().PlayCue("coin");
  audio().PlayCue("whoosh");
  audio().PlayCue("coin");
  EXPECT_EQ(SoundNames(), (Names{"whoosh", "coin"}));
  game->Step();
  audio().PlayCue("whoosh");
  EXPECT_EQ(SoundNames(), (Names{"whoosh", "coin", "whoosh"}));
}

// Without an M_Audio the menus still work and nothing is said about it.
TEST_F(Settings, AMenuWithoutSoundStaysQuiet) {
  plan.audio = false;
  Load();
  game->log().Clear();
  menu().ChooseScene(0, 4, 6, -1, -1);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 4, 6}));
  EXPECT_TRUE(game->logLines().empty()) << testing::PrintToString(game->logLines());
}

TEST(GameEventsSubscription, HearsEveryEventAfterTheSinkUntilItGoes) {
  std::vector<std::string> heard;
  GameEvents::SetSink([&](std::string_view type, const GameEventFields&) { heard.push_back("sink " + std::string(type)); });
  {
    GameEvents::Subscription first =
        GameEvents::Subscribe([&](std::string_view type, const GameEventFields&) { heard.push_back("first " + std::string(type)); });
    GameEvents::Subscription moved = std::move(first);
    GameEvents::Emit("a", {});
  }
  GameEvents::Emit("b", {});
  GameEvents::SetSink({});
  EXPECT_FALSE(GameEvents::Listening());
  {
    const GameEvents::Subscription only =
        GameEvents::Subscribe([&](std::string_view type, const GameEventFields&) { heard.push_back("only " + std::string(type)); });
    EXPECT_TRUE(GameEvents::Listening());
    GameEvents::Emit("c", {});
  }
  EXPECT_FALSE(GameEvents::Listening());
  EXPECT_EQ(heard, (std::vector<std::string>{"sink a", "first a", "sink b", "only c"}));
}

}  // namespace
}  // namespace menus_test
