// The settings panel, the sound switch and its button, the click sets and
// the sound cues the game's events play.
#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "game/base/GameEvents.h"
#include "tests/game/menus/MenuScene.h"

namespace menus_test {
namespace {

using Names = std::vector<std::string>;

// A clip's name without its take's number: "cut_2" is a cut, "step_7" a step.
std::string CueOf(std::string name) {
  const std::size_t cut = name.find_last_not_of("0123456789");
  if (cut != std::string::npos && cut + 1 < name.size() && name[cut] == '_') name.resize(cut);
  return name;
}

struct Settings : MenuScene {
  M_Audio& audio() const { return *M_Audio::I(); }
  Names Cues() const {
    Names cues;
    for (const std::string& name : SoundNames()) cues.push_back(CueOf(name));
    return cues;
  }
  const SilentAudioOutput& output() const { return *game->assembly().recordedAudio(); }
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
  // Called twice on purpose: this one sets the panel open instead of toggling it, so the second
  // call must not close it again.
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
  // A missing key counts as on and so does 1; any other stored number listed here counts as off
  // and is written back as 0.
  const std::vector<Case> cases{{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "first launch");
    // An absent value becomes -1000, the number for which Load leaves the key unwritten.
    plan.storedAudio = c.stored.value_or(-1000);
    Load();
    EXPECT_EQ(M_Audio::IsActive(), c.on);
    // The fallback of -7 is neither 1 nor 0, so a key that was never written back fails here
    // instead of passing as off.
    EXPECT_EQ(Prefs::GetInt("AUDIO", -7), c.on ? 1 : 0);
    EXPECT_FALSE(Prefs::HasKey("HAPTIC"));
    EXPECT_TRUE(M_Haptic::IsActive());
    EXPECT_EQ(onShown(), c.on);
    EXPECT_EQ(offShown(), !c.on);
  }
}

TEST_F(Settings, TheSoundButtonFlipsTheStoredSwitchAndItsPicture) {
  // The stored 2 is already written back as 0 when M_Audio is created, so the first toggle goes
  // from 0 to 1 and the second from 1 to 0.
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
  // Enough rounds to hear all three clips of each set: with even draws, one given clip stays out
  // of 60 with a chance of about 3 in 100 billion. No frame is stepped in between, so Play is not
  // held to the once-a-frame limit that cues have.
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
  // The cast makes a value outside the two sets. The single clip counted below therefore comes
  // from ButtonClick.
  audio().Play(static_cast<M_Audio::AC>(2));
  ASSERT_EQ(sounds().size(), 1u) << "a set that is neither A nor B plays nothing";
  // Finding the prefix at position 0 means the name starts with it. ButtonClick draws its clip
  // from set A, so the number after it is not known.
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
  GameEvents::Publish(LevelEnded{true, 3});
  EXPECT_TRUE(sounds().empty()) << testing::PrintToString(SoundNames());
}

// The music loops under the cues from the start while sound is on, goes
// with the switch and comes back with it, and stops with its manager.
TEST_F(Settings, TheMusicLoopsWhileSoundIsOnAndGoesWithTheSwitch) {
  Load();
  EXPECT_EQ(output().LoopName(), "music");
  EXPECT_FLOAT_EQ(output().LoopVolume(), M_Audio::kMusicVolume);
  EXPECT_LT(M_Audio::kMusicVolume, 0.5f) << "under the cues";
  EXPECT_TRUE(sounds().empty()) << "the music is no one-shot";
  audio().AudioToogle();
  EXPECT_EQ(output().LoopName(), "");
  audio().AudioToogle();
  EXPECT_EQ(output().LoopName(), "music");
  EXPECT_EQ(output().LoopStarts(), 2);
  DestroyImmediate(audio().gameObject());
  EXPECT_EQ(output().LoopName(), "");

  plan.storedAudio = 0;
  Load();
  EXPECT_EQ(output().LoopName(), "");
  EXPECT_EQ(output().LoopStarts(), 0);
}

TEST_F(Settings, AnEmptySetOrAnUnknownCueSaysSoOnceAndPlaysNothing) {
  Load();
  // Emptied after Load because Build fills both sets.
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
  EXPECT_EQ(SoundNames(), (Names{"click", "pop", "cut_0", "enemy_cut", "coin", "whoosh", "chime", "fail", "star", "step_0",
                                 "gong", "shot", "hit"}));
  EXPECT_TRUE(game->logLines().empty()) << testing::PrintToString(game->logLines());
}

// The feed's events, as the chain and the level send them.
TEST_F(Settings, TheGamesEventsPlayTheirCues) {
  struct Case {
    const char* what;
    GameEvent event;
    Names heard;
    float volume = 1.0f;
  };
  auto gained = [](Owner owner, Cause cause, long long count) {
    LinksGained e;
    e.owner = owner, e.cause = cause, e.link = 3, e.count = count, e.size = 5;
    return e;
  };
  auto lost = [](Owner owner, Cause cause, long long count) {
    LinksLost e;
    e.owner = owner, e.cause = cause, e.link = 3, e.count = count, e.size = 5;
    return e;
  };
  const std::vector<Case> cases{
      {"the player gains a link", gained(Owner::Player_1, Cause::None, 1), {"pop"}},
      {"at full size nothing is gained", gained(Owner::Player_1, Cause::None, 0), {}},
      {"a falling piece grows", gained(Owner::None, Cause::None, 1), {}},
      {"the enemy grows", gained(Owner::Player_2, Cause::None, 1), {}},
      {"a blocker cuts", lost(Owner::Player_1, Cause::Blocker, 5), {"cut"}},
      {"a bullet cuts", lost(Owner::Player_1, Cause::Bullet, 3), {"cut"}},
      {"a bullet strikes", BulletHit{Owner::Player_1, 3}, {"hit"}},
      {"a bullet strikes the enemy", BulletHit{Owner::Player_2, 3}, {}},
      {"a cut of no named cause", lost(Owner::Player_1, Cause::None, 2), {"cut"}},
      {"a stair takes links", lost(Owner::Player_1, Cause::Stair, 2), {}},
      // The enemy's cuts are heard, lower and at half the volume; its stairs are quiet too.
      {"the enemy is cut", lost(Owner::Player_2, Cause::Blocker, 2), {"enemy_cut"}, 0.5f},
      {"a bullet cuts the enemy", lost(Owner::Player_2, Cause::Bullet, 2), {"enemy_cut"}, 0.5f},
      {"a stair takes the enemy's links", lost(Owner::Player_2, Cause::Stair, 2), {}},
      {"completed", LevelEnded{true, 4}, {"chime"}},
      {"failed", LevelEnded{false, 0}, {"fail"}},
      {"the finish line", FinishReached{Owner::Player_1}, {}},
      {"a progression", ProgressionEntered{Level::Progression::LevelEnd}, {}},
      {"a star", StarTaken{Owner::Player_1, 2}, {"star"}},
      {"the enemy's star", StarTaken{Owner::Player_2, 2}, {}},
      {"the gong", GongStruck{Owner::Player_1, 4, 3}, {"gong"}},
      {"the enemy's gong, from afar", GongStruck{Owner::Player_2, 4, 3}, {"gong"}, 0.4f},
      {"a stair step", StairStepped{Owner::Player_1, 2, 1}, {"step"}, 0.8f},
      {"the enemy's stair step", StairStepped{Owner::Player_2, 2, 1}, {}},
      // This scene has no camera: a shot is heard at its own level, wherever it is.
      {"a shot", BulletFired{{0.0f, 1.0f, 500.0f}}, {"shot"}, 0.5f},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->Step();  // a cue plays at most once a frame: each event in a frame of its own
    game->assembly().recordedAudio()->Clear();
    GameEvents::Publish(c.event);
    EXPECT_EQ(Cues(), c.heard);
    for (const auto& played : sounds()) EXPECT_FLOAT_EQ(played.volume, c.volume) << played.name;
  }
}

// Cut after cut takes another take each time, never the same twice running,
// and all four come round; each step of a climb rings the note of its number.
TEST_F(Settings, CutsVaryAndTheStepsClimb) {
  Load();
  LinksLost cut;
  cut.owner = Owner::Player_1, cut.cause = Cause::Blocker, cut.link = 2, cut.count = 1, cut.size = 5;
  for (int i = 0; i < 24; ++i) {
    game->Step();
    GameEvents::Publish(cut);
  }
  const Names cuts = SoundNames();
  ASSERT_EQ(cuts.size(), 24u);
  for (std::size_t i = 1; i < cuts.size(); ++i) EXPECT_NE(cuts[i], cuts[i - 1]) << i;
  EXPECT_EQ(std::set<std::string>(cuts.begin(), cuts.end()), (std::set<std::string>{"cut_0", "cut_1", "cut_2", "cut_3"}));

  game->assembly().recordedAudio()->Clear();
  for (long long step : {0LL, 1LL, 2LL, 9LL, 20LL, 35LL}) {
    game->Step();
    GameEvents::Publish(StairStepped{Owner::Player_1, step, 1});
  }
  EXPECT_EQ(SoundNames(), (Names{"step_0", "step_1", "step_2", "step_9", "step_20", "step_20"}))
      << "past the top note the climb holds it";
}

// A cue with a reach is heard whole near the camera, fainter further off,
// and not at all at or past its reach.
TEST(AudioReach, ACueFadesWithDistanceToNothingAtItsReach) {
  struct Case {
    float distance, reach, volume;
  };
  const Case cases[] = {{0.0f, 30.0f, 1.0f},  {9.0f, 30.0f, 1.0f},  {19.5f, 30.0f, 0.5f}, {30.0f, 30.0f, 0.0f},
                        {90.0f, 30.0f, 0.0f}, {500.0f, 0.0f, 1.0f}, {-1.0f, 30.0f, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(M_Audio::ReachVolume(c.distance, c.reach), c.volume, 1e-5f) << c.distance << " of " << c.reach;
  }
  EXPECT_EQ(M_Audio::ReachVolume(std::numeric_limits<float>::quiet_NaN(), 30.0f), 0.0f);
}

TEST_F(Settings, TheScreensInViewChangingPlaysAWhoosh) {
  Load();
  menu().ChooseScene(0, 4, 6, -1, -1);
  EXPECT_EQ(SoundNames(), Names{"whoosh"});
  menu().ChooseScene(0, 4, 6, -1, -1);
  menu().ChooseScene(4, 0, 6, -1, -1);  // the same screens in another order
  EXPECT_EQ(SoundNames(), Names{"whoosh"});
  game->Step();  // a cue plays at most once a frame
  // Leaving out screen 6 changes which screens are in view, so a second whoosh joins the first;
  // the recording is not cleared in this test.
  menu().ChooseScene(0, 4, -1, -1, -1);
  EXPECT_EQ(SoundNames(), (Names{"whoosh", "whoosh"}));
}

// The splash opening and the screens changing in one frame are one whoosh;
// another cue in that frame still plays, and the next frame whooshes again.
TEST_F(Settings, ACuePlaysAtMostOnceAFrame) {
  Load();
  audio().PlayCue("whoosh");
  audio().PlayCue("coin");
  // Repeated after a different cue, so remembering only the last cue played would not be enough to
  // hold it back.
  audio().PlayCue("whoosh");
  audio().PlayCue("coin");
  EXPECT_EQ(SoundNames(), (Names{"whoosh", "coin"}));
  game->Step();
  audio().PlayCue("whoosh");
  EXPECT_EQ(SoundNames(), (Names{"whoosh", "coin", "whoosh"}));
}

// Without an M_Audio the menus still work and nothing is said about it.
TEST_F(Settings, AMenuWithoutSoundStaysQuiet) {
  // Build then makes no sound button either, so soundButton stays null and onShown and offShown
  // must not be called here.
  plan.audio = false;
  Load();
  game->log().Clear();
  menu().ChooseScene(0, 4, 6, -1, -1);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 4, 6}));
  EXPECT_TRUE(game->logLines().empty()) << testing::PrintToString(game->logLines());
}

// The subscriptions' tests tell their events apart by a level's name.
GameEvent Named(std::string name) { return LevelCreated{0, std::move(name)}; }
std::string NameOf(const GameEvent& event) { return std::get<LevelCreated>(event).name; }

TEST(GameEventsSubscription, HearsEveryEventAfterTheSinkUntilItGoes) {
  std::vector<std::string> heard;
  GameEvents::SetSink([&](const GameEvent& e) { heard.push_back("sink " + NameOf(e)); });
  {
    GameEvents::Subscription first = GameEvents::Subscribe([&](const GameEvent& e) { heard.push_back("first " + NameOf(e)); });
    GameEvents::Subscription moved = std::move(first);
    GameEvents::Publish(Named("a"));
  }
  GameEvents::Publish(Named("b"));
  GameEvents::SetSink({});
  EXPECT_FALSE(GameEvents::Listening());
  {
    const GameEvents::Subscription only = GameEvents::Subscribe([&](const GameEvent& e) { heard.push_back("only " + NameOf(e)); });
    EXPECT_TRUE(GameEvents::Listening());
    GameEvents::Publish(Named("c"));
  }
  EXPECT_FALSE(GameEvents::Listening());
  EXPECT_EQ(heard, (std::vector<std::string>{"sink a", "first a", "sink b", "only c"}));
}

// A listener that subscribes another, ends a third's subscription and then
// its own, all while it hears one event: the new one hears from the next
// event on, the ended ones hear no more, not even the rest of this one.
TEST(GameEventsSubscription, SubscribingAndUnsubscribingWhileAnEventIsDeliveredAreSafe) {
  std::vector<std::string> heard;
  std::optional<GameEvents::Subscription> changer, third, added;
  changer = GameEvents::Subscribe([&](const GameEvent& e) {
    heard.push_back("changer " + NameOf(e));
    if (added) return;
    added = GameEvents::Subscribe([&](const GameEvent& next) { heard.push_back("added " + NameOf(next)); });
    third.reset();
    changer.reset();  // its own, while it runs
  });
  third = GameEvents::Subscribe([&](const GameEvent& e) { heard.push_back("third " + NameOf(e)); });
  GameEvents::Publish(Named("a"));
  GameEvents::Publish(Named("b"));
  EXPECT_EQ(heard, (std::vector<std::string>{"changer a", "added b"}));
  added.reset();
  EXPECT_FALSE(GameEvents::Listening());
}

// A listener may publish while it hears (a sound that sets off another), and
// the sink may be replaced while it runs: each event reaches everyone once.
TEST(GameEventsSubscription, AnEventPublishedWhileOneIsDeliveredIsHeardByAll) {
  std::vector<std::string> heard;
  GameEvents::SetSink([&](const GameEvent& e) {
    heard.push_back("sink " + NameOf(e));
    if (NameOf(e) == "b") GameEvents::SetSink([&](const GameEvent& later) { heard.push_back("new sink " + NameOf(later)); });
  });
  const GameEvents::Subscription echo = GameEvents::Subscribe([&](const GameEvent& e) {
    heard.push_back("echo " + NameOf(e));
    if (NameOf(e) == "a") GameEvents::Publish(Named("b"));
  });
  const GameEvents::Subscription last = GameEvents::Subscribe([&](const GameEvent& e) { heard.push_back("last " + NameOf(e)); });
  GameEvents::Publish(Named("a"));
  GameEvents::Publish(Named("c"));
  GameEvents::SetSink({});
  EXPECT_EQ(heard, (std::vector<std::string>{"sink a", "echo a", "sink b", "echo b", "last b", "last a", "new sink c",
                                             "echo c", "last c"}));
}

// The run report reads each event in words, in one order.
TEST(GameEventsInWords, EachEventNamesItselfAndItsFieldsInOrder) {
  LinksLost cut;
  cut.owner = Owner::Player_2, cut.cause = Cause::Bullet, cut.link = 4, cut.count = 6, cut.size = 4;
  struct Case {
    GameEvent event;
    std::string words;
  };
  const Case cases[] = {
      {LevelCreated{3, "Hills"}, "level number=3 name=Hills"},
      {ProgressionEntered{Level::Progression::LevelStart_Stage_1}, "progression state=LevelStart_Stage_1"},
      {cut, "links_lost owner=2 cause=bullet link=4 count=6 size=4"},
      {LinksGained{}, "links_gained owner=0 cause= link=-1 count=0 size=0"},
      {StarTaken{Owner::Player_1, 2, {4.0f, 1.6f, 9.0f}}, "star_taken owner=1 stars=2"},
      {StairStepped{Owner::Player_1, 3, 2}, "stair_step owner=1 step=3 count=2"},
      {BulletFired{{1.5f, 2.0f, -3.0f}}, "bullet_fired x=1.5 y=2.0 z=-3.0"},
      {BulletHit{Owner::Player_2, 4}, "bullet_hit owner=2 link=4"},
      {GongStruck{Owner::Player_1, 7, 5}, "gong_struck owner=1 link=7 count=5"},
      {FinishReached{Owner::Player_2}, "finish owner=2"},
      {LevelEnded{true, 9}, "level_end result=completed links=9"},
      {LevelEnded{false, 0}, "level_end result=failed links=0"},
  };
  for (const Case& c : cases) {
    std::string words(GameEvents::TypeOf(c.event));
    for (const GameEventField& f : GameEvents::FieldsOf(c.event)) {
      words += " " + f.key + "=";
      if (const long long* n = std::get_if<long long>(&f.value)) words += std::to_string(*n);
      if (const std::string* s = std::get_if<std::string>(&f.value)) words += *s;
      if (const double* d = std::get_if<double>(&f.value)) {
        std::ostringstream number;
        number << std::fixed << std::setprecision(1) << *d;
        words += number.str();
      }
    }
    EXPECT_EQ(words, c.words);
  }
  EXPECT_EQ(GameEvents::OwnerOf(cut), Owner::Player_2);
  EXPECT_EQ(GameEvents::OwnerOf(LevelEnded{true, 1}), Owner::None);
}

// What is only told to the player stays out of the run report; everything
// the report wrote before still goes in.
TEST(GameEventsInWords, OnlyTheStepsTheShotsAndTheHitsStayOutOfTheReport) {
  struct Case {
    GameEvent event;
    bool reported;
  };
  const Case cases[] = {
      {LevelCreated{3, "Hills"}, true},       {ProgressionEntered{}, true},   {LinksGained{}, true},
      {LinksLost{}, true},                    {StarTaken{}, true},            {GongStruck{}, true},
      {FinishReached{}, true},                {LevelEnded{}, true},           {StairStepped{}, false},
      {BulletFired{}, false},                 {BulletHit{}, false},
  };
  static_assert(std::variant_size_v<GameEvent> == std::size(cases), "every kind of event has its case");
  for (const Case& c : cases) EXPECT_EQ(GameEvents::Reported(c.event), c.reported) << GameEvents::TypeOf(c.event);
}

}  // namespace
}  // namespace menus_test
