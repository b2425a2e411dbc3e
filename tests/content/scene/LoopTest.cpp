// The whole loop around a level in the real game scene (the shipped levels,
// every manager wired to its screen), read through what it stores: the
// first start, a completed and a failed level, the money's bound, buying an
// upgrade, the daily earning, the reset, the feedback each event gives, and
// a level played from the main menu to the next level's play screen with
// nothing but pointer presses on the buttons.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "content/scene/GameScene.h"
#include "content/scene/GameTexts.h"
#include "engine/core/AppEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/chain/Link.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/base/PrefKeys.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Screen.h"
#include "game/economy/LevelBar.h"
#include "game/economy/M_Star.h"
#include "game/flow/M_Effects.h"
#include "game/level_objects/gong/Gong.h"
#include "game/level_objects/stair/Stair.h"
#include "game/level_objects/star/StarCollectable.h"
#include "game/level_objects/thrower/Bullet.h"
#include "game/level_objects/thrower/BulletThrower.h"
#include "game/visuals/CameraShake.h"
#include "game/menus/M_Menu.h"
#include "game/menus/M_Settings.h"
#include "game/visuals/CameraPlayer.h"
#include "tests/support/HeadlessGame.h"
#include "tools/bot/Autopilot.h"

namespace content::test {
namespace {

using engine::Prefs;
using game::M_Menu;

const std::filesystem::path kLevelsFolder = SWAYSTACK_LEVELS_DIR;
const engine::CalendarDate kToday{2024, 3, 7};
const char* const kTodayKey = "2024.3.7";

// What a stored value holds, as the test compares it.
using Stored = std::variant<int, std::string>;
using Store = std::map<std::string, Stored>;

// Every key the game can write: PrefKeys.h is the one place a key is
// spelled, and the upgrades' keys are made from their type names.
Store ReadStore() {
  Store out;
  for (const engine::PrefKey<int>* key : {&game::kLevelNumber, &game::kTotalMoney, &game::kTotalCoin, &game::kTotalGold,
                                          &game::kAudio, &game::kHaptic}) {
    if (key->Has()) out[key->name()] = key->Get();
  }
  for (const char* type : {"OfflineEarning", "None", "FinishLinks", "Income"}) {
    const engine::PrefKey<int> key = game::UpgradeLevelKey(type);
    if (key.Has()) out[key.name()] = key.Get();
  }
  if (game::kLastEarningDate.Has()) out[game::kLastEarningDate.name()] = game::kLastEarningDate.Get();
  return out;
}

const Store kFirstStart{
    {"TotalMoney", 0}, {"AUDIO", 1}, {"TotalGold", 0}, {"LastEarningDate", std::string(kTodayKey)}};

class LoopTest : public ::testing::Test {
 protected:
  LoopTest() : game(Settings()) {}
  ~LoopTest() override { game::CameraPlayer::SetLookup({}); }

  static engine::AssemblySettings Settings() {
    engine::AssemblySettings settings = engine::AssemblySettings::Headless();
    settings.date = kToday;
    settings.seed = 11;
    return settings;
  }

  // Builds the shipped game as scene 0 (so the reset's reload builds it
  // again) and steps until the main menu shows.
  void Start(bool withBot = false) {
    engine::Engine& engine = game.engine();
    engine.SetSceneBuilder(0, [this, withBot] {
      BuildGameScene({LoadLevels(kLevelsFolder), {}, false});
      if (withBot) {
        bot = &engine::GameObject::Create("Autopilot").AddComponent<bot::Autopilot>();
        bot->goOn = false;  // the test presses the buttons
      }
    });
    // The menu's slots are static: a launch starts with them empty.
    for (int* slot : {&M_Menu::SelectedSN00, &M_Menu::SelectedSN01, &M_Menu::SelectedSN02, &M_Menu::SelectedSN03,
                      &M_Menu::SelectedSN04})
      *slot = -1;
    engine.LoadScene(0);
    ASSERT_TRUE(StepUntil([] { return M_Menu::Slots()[0] == 0; }, 2.0)) << "the main menu never showed";
  }

  template <typename Condition>
  bool StepUntil(Condition done, double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 120.0); ++f) {
      if (done()) return true;
      game.Step();
    }
    return done();
  }

  static game::Level* Level() { return game::M_Level::I()->CurrentLevel.Get(); }
  static game::LinkContainer& Chain() { return *game::M_Level::I()->CurrentPlayer->linkContainer; }
  static bool InPlay() { return Level() && Level()->IsProgression(game::Level::Progression::LevelStart_Stage_1); }

  // Main menu, play: the level waiting behind the menu is in play.
  void Play() {
    ASSERT_TRUE(StepUntil(InPlay, 2.0));
    ASSERT_TRUE(game.Click("PlayButton"));
    ASSERT_EQ(M_Menu::Slots()[0], 1);
  }

  // The level ends as the road's end ends it: the finish line reached (or
  // not), then the last links taken by a stair.
  void EndLevel(bool reachedFinish) {
    Level()->isSuccess = reachedFinish;
    Chain().LoseRestPartsFrom(*Chain().links[0], game::Cause::Stair);
  }

  test_support::HeadlessGame game;
  bot::Autopilot* bot = nullptr;
};

// --- a. The first start ---

TEST_F(LoopTest, TheFirstStartStoresTheMoneyTheSoundSwitchTheGoldAndToday) {
  ASSERT_EQ(ReadStore(), Store{});
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ReadStore(), kFirstStart);
  EXPECT_FALSE(engine::Find("EarningPanel")) << "the first day grants nothing";
}

// --- b. Completing and failing ---

TEST_F(LoopTest, ACompletedLevelPaysItsStarsAndCountsTheLevel) {
  const std::vector<int>& award = GameEconomy().starToMoney;
  struct Case {
    int stars;   // counted when the level ends
    int paid;    // starToMoney of the count bounded to 3
  };
  for (const Case c : {Case{0, award[0]}, Case{2, award[2]}, Case{3, award[3]}, Case{5, award[3]}}) {
    SCOPED_TRACE(c.stars);
    Prefs::DeleteAll();
    Prefs::SetInt("TotalMoney", 40);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play());
    game::M_Star::I()->currentLevelStarCount = c.stars;
    EndLevel(true);
    game.AdvanceSeconds(1.0 + 0.75 + 0.1);  // the complete screen, then the money
    EXPECT_EQ(Prefs::GetInt("TotalMoney"), 40 + c.paid);
    EXPECT_EQ(Prefs::GetInt("LevelNumber"), 1);
    EXPECT_EQ(M_Menu::Slots()[0], 2) << "the complete screen";
  }
}

TEST_F(LoopTest, TheCompleteScreenShowsTheMoneyTheStarsWin) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game::M_Star::I()->currentLevelStarCount = 2;
  EndLevel(true);
  game.AdvanceSeconds(1.1);
  const engine::GameObject* complete = M_Menu::I()->Scenes_00[2].Get();
  ASSERT_TRUE(complete && complete->activeSelf());
  const engine::Text* won = nullptr;
  for (engine::Text* text : complete->GetComponentsInChildren<engine::Text>(false)) {
    if (!text->text().empty() && text->text()[0] == '+') won = text;
  }
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->text(), "+" + std::to_string(GameEconomy().starToMoney[2]));
}

TEST_F(LoopTest, AFailedLevelChangesNeitherTheMoneyNorTheLevel) {
  Prefs::SetInt("TotalMoney", 70);
  Prefs::SetInt("LevelNumber", 1);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game::M_Star::I()->currentLevelStarCount = 3;
  EndLevel(false);
  game.AdvanceSeconds(2.0);
  EXPECT_EQ(M_Menu::Slots()[0], 3) << "the fail screen";
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), 70);
  EXPECT_EQ(Prefs::GetInt("LevelNumber"), 1);
}

// The phone's back key (Escape on the desktop) is read on every screen and
// navigates nowhere: the screens in view, the open panel and the level stay.
TEST_F(LoopTest, TheBackKeyChangesNothingOnAnyScreen) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto pressBack = [this] {
    engine::InputState& input = game.assembly().input().state();
    input.SetKey(engine::KeyCode::Escape, true);
    game.Step();
    input.SetKey(engine::KeyCode::Escape, false);
    game.Step();
  };
  auto settingsOpen = [] { return game::M_Settings::I()->isOpen; };
  struct Stage {
    const char* name;
    std::function<void()> reach;
  };
  const std::vector<Stage> stages = {
      {"main menu", [] {}},
      {"settings over the main menu", [this] { ASSERT_TRUE(game.Click("SettingsButton")); }},
      {"play", [this] {
         ASSERT_TRUE(game.Click("CloseButton"));
         ASSERT_NO_FATAL_FAILURE(Play());
       }},
      {"complete", [this] {
         EndLevel(true);
         game.AdvanceSeconds(2.0);
       }},
      {"fail", [this] {
         ASSERT_TRUE(game.Click("NextButton"));
         ASSERT_TRUE(StepUntil(InPlay, 2.0));
         EndLevel(false);
         game.AdvanceSeconds(2.0);
       }},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.name);
    ASSERT_NO_FATAL_FAILURE(stage.reach());
    const auto slots = M_Menu::Slots();
    const bool open = settingsOpen();
    const game::Level* level = Level();
    pressBack();
    EXPECT_EQ(M_Menu::Slots(), slots);
    EXPECT_EQ(settingsOpen(), open);
    EXPECT_EQ(Level(), level);
  }
}

// A phone sends the game to the background mid-level: play stops where it
// is, nothing is heard or felt, and coming back goes on from there.
TEST_F(LoopTest, TheBackgroundPausesALevelInPlayAndTheForegroundGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ASSERT_NO_FATAL_FAILURE(Play());
  game.AdvanceSeconds(3.0);
  ASSERT_TRUE(InPlay());
  game::Player& player = *game::M_Level::I()->CurrentPlayer;
  const engine::Vector3 at = player.transform().position();
  const engine::Vector3 top = Chain().links[static_cast<std::size_t>(Chain().size - 1)]->transform().position();
  const double time = game.time();
  const std::size_t sounds = game.sounds().size(), haptics = game.haptics().size();

  game.assembly().lifecycle().Handle(engine::AppEvent::WillEnterBackground);
  game.Step(240);
  EXPECT_EQ(game.time(), time);
  EXPECT_EQ(player.transform().position(), at);
  EXPECT_EQ(Chain().links[static_cast<std::size_t>(Chain().size - 1)]->transform().position(), top);
  EXPECT_EQ(game.sounds().size(), sounds);
  EXPECT_EQ(game.haptics().size(), haptics);

  game.assembly().lifecycle().Handle(engine::AppEvent::DidEnterForeground);
  game.Step();
  EXPECT_DOUBLE_EQ(game.time(), time + 1.0 / 120.0) << "one frame on from where it stopped";
  game.AdvanceSeconds(1.0);
  EXPECT_GT(glm::length(player.transform().position() - at), 5.0f) << "running again";
  EXPECT_TRUE(InPlay());
}

TEST_F(LoopTest, TheMoneyNeverPassesItsBound) {
  Prefs::SetInt("TotalMoney", 250000);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), 100000) << "lowered at start";

  Prefs::DeleteAll();
  Prefs::SetInt("TotalMoney", 99990);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game::M_Star::I()->currentLevelStarCount = 3;
  EndLevel(true);
  game.AdvanceSeconds(2.0);
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), 100000) << "99990 + " << GameEconomy().starToMoney[3];
}

// --- c. Upgrades ---

TEST_F(LoopTest, TheBuyButtonTakesThePriceAndRaisesTheLevel) {
  const std::vector<int>& costs = GameEconomy().upgradeCosts;
  const int last = static_cast<int>(costs.size()) - 2;
  struct Case {
    const char* what;
    int money;
    int level;
    bool buys;
  };
  const Case cases[] = {
      {"exactly the first price", costs[1], 0, true},
      {"the third level's price and more", costs[3] + 7, 2, true},
      {"one short", costs[1] - 1, 0, false},
      {"no money", 0, 0, false},
      {"past the last price", 100000, last, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::DeleteAll();
    Prefs::SetInt("TotalMoney", c.money);
    if (c.level > 0) Prefs::SetInt("OfflineEarningUpgradeLevel", c.level);
    ASSERT_NO_FATAL_FAILURE(Start());
    const engine::Button& buy = *engine::Find("UpgradeButton0")->GetComponent<engine::Button>();
    EXPECT_EQ(buy.interactable(), c.buys) << "the button shows what the money buys";
    const Store before = ReadStore();
    const int coins = game.SoundCount("coin");
    (void)game.Click("UpgradeButton0");
    EXPECT_EQ(game.SoundCount("coin"), coins) << "money spent counts down quietly";
    if (c.buys) {
      EXPECT_EQ(Prefs::GetInt("TotalMoney"), c.money - costs[static_cast<std::size_t>(c.level) + 1]);
      EXPECT_EQ(Prefs::GetInt("OfflineEarningUpgradeLevel"), c.level + 1);
    } else {
      EXPECT_EQ(ReadStore(), before);
    }
    // The other cards buy upgrades of their own (ShopTest): none is of type None.
    (void)game.Click("UpgradeButton1");
    EXPECT_FALSE(Prefs::HasKey("NoneUpgradeLevel"));
    EXPECT_EQ(Prefs::GetInt("OfflineEarningUpgradeLevel"), c.level + (c.buys ? 1 : 0)) << "the card's own key only";
  }
}

// --- d. The daily earning ---

TEST_F(LoopTest, AnotherDayOpensTheEarningPanelAndCollectingPaysAndStampsToday) {
  Prefs::SetString("LastEarningDate", "2024.3.6");
  Prefs::SetInt("OfflineEarningUpgradeLevel", 3);
  Prefs::SetInt("TotalMoney", 120);
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::GameObject* panel = engine::Find("EarningPanel");
  ASSERT_NE(panel, nullptr) << "the panel opens on a new day";
  game.AdvanceSeconds(1.2);  // it scales in
  const int coins = game.SoundCount("coin");
  ASSERT_TRUE(game.Click("CollectButton"));
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), 120 + 500 + 100 * 3);
  EXPECT_EQ(game.SoundCount("coin"), coins + 1) << "the money counting up is heard";
  EXPECT_EQ(Prefs::GetString("LastEarningDate"), kTodayKey);
  game.AdvanceSeconds(1.1);
  EXPECT_FALSE(panel->activeSelf()) << "closed a second after collecting";

  // The same day again: nothing opens.
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(engine::Find("EarningPanel"), nullptr);
}

// --- e. The reset ---

TEST_F(LoopTest, TheResetButtonLeavesOnlyWhatTheNextStartWrites) {
  Prefs::SetInt("LevelNumber", 4);
  Prefs::SetInt("TotalMoney", 650);
  Prefs::SetInt("HAPTIC", 0);
  Prefs::SetInt("AUDIO", 0);
  Prefs::SetInt("OfflineEarningUpgradeLevel", 2);
  Prefs::SetString("LastEarningDate", kTodayKey);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(game.Click("SettingsButton"));
  ASSERT_TRUE(game.Click("ResetButton"));
  ASSERT_TRUE(StepUntil([] { return M_Menu::Slots()[0] == 0 && InPlay(); }, 3.0));
  EXPECT_EQ(ReadStore(), kFirstStart);
  EXPECT_EQ(game::M_Level::I()->LevelTexts[0]->text(), "level 1");
}

// --- f. Feedback ---

// Sounds by cue, a take's or variant's number left off ("click_2" is a
// click, "cut_3" a cut, "step_5" a step; "enemy_cut" stays itself).
std::vector<std::string> Heard(const std::vector<engine::SilentAudioOutput::PlayedClip>& played, std::size_t from) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < played.size(); ++i) {
    std::string name = played[i].name;
    const std::size_t cut = name.find_last_not_of("0123456789");
    if (cut != std::string::npos && cut + 1 < name.size() && name[cut] == '_') name.resize(cut);
    out.push_back(name);
  }
  return out;
}

std::vector<std::string> Felt(const std::vector<engine::HapticEvent>& events, std::size_t from) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < events.size(); ++i) {
    std::visit([&](auto kind) { out.emplace_back(engine::ToString(kind)); }, events[i]);
  }
  return out;
}

struct Feedback {
  std::vector<std::string> sounds;
  std::vector<std::string> haptics;
  bool operator==(const Feedback&) const = default;
};

void PrintTo(const Feedback& f, std::ostream* os) {
  *os << "sounds " << ::testing::PrintToString(f.sounds) << ", haptics " << ::testing::PrintToString(f.haptics);
}

struct Switches {
  const char* name;
  int audio;
  int haptic;
  int reducedMotion = 0;
};

class LoopFeedback : public LoopTest, public ::testing::WithParamInterface<Switches> {
 protected:
  template <typename Action>
  Feedback Record(Action action) {
    const std::size_t sounds = game.sounds().size();
    const std::size_t haptics = game.haptics().size();
    action();
    return {Heard(game.sounds(), sounds), Felt(game.haptics(), haptics)};
  }
  void StartWithSwitches() {
    Prefs::SetInt("AUDIO", GetParam().audio);
    if (GetParam().haptic != 1) Prefs::SetInt("HAPTIC", GetParam().haptic);
    if (GetParam().reducedMotion != 0) Prefs::SetInt("REDUCED_MOTION", GetParam().reducedMotion);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(StepUntil(InPlay, 2.0));
  }
};

// The same events with every switch setting: what is heard goes with the
// sound switch, what is felt with the vibration switch, and nothing else.
TEST_P(LoopFeedback, EachEventIsHeardAndFeltAsTheSwitchesSay) {
  const bool sound = GetParam().audio == 1;
  const bool touch = GetParam().haptic == 1;
  const auto heard = [&](std::vector<std::string> s) { return sound ? s : std::vector<std::string>{}; };
  const auto felt = [&](std::vector<std::string> h) { return touch ? h : std::vector<std::string>{}; };

  ASSERT_NO_FATAL_FAILURE(StartWithSwitches());
  // A button press: its click and buzz, then what it does (the screens change).
  EXPECT_EQ(Record([&] { ASSERT_TRUE(game.Click("PlayButton")); }),
            (Feedback{heard({"click", "whoosh"}), felt({"success"})}));
  // A pick-up and a cut, in the frame they happen.
  game.Step();  // each event in a frame of its own: a cue plays at most once a frame
  EXPECT_EQ(Record([&] { Chain().AddPart(1); }), (Feedback{heard({"pop"}), felt({"heavy"})}));
  game.Step();
  EXPECT_EQ(Record([&] { Chain().LoseRestPartsFrom(*Chain().links[5]); }), (Feedback{heard({"cut"}), felt({"medium"})}));
  game.Step();
  // A failure: the last cut, the level's end, the play screen without its
  // bar, and a second later the fail screen.
  EXPECT_EQ(Record([&] {
              Chain().LoseRestPartsFrom(*Chain().links[0]);
              game.AdvanceSeconds(1.5);
            }),
            (Feedback{heard({"cut", "fail", "whoosh", "whoosh"}), felt({"medium", "error"})}));
  // Retry: the click and buzz, the cover closing and, behind it, opening
  // over the new level.
  EXPECT_EQ(Record([&] {
              ASSERT_TRUE(game.Click("RetryButton"));
              ASSERT_TRUE(StepUntil(InPlay, 2.0));
            }),
            (Feedback{heard({"click", "whoosh", "whoosh"}), felt({"success"})}));
  // A completion: the stairs take the last links (no cut sound, and no
  // buzz: each step climbed ticks instead, and this ending reaches none),
  // the level ends, the complete screen shows, the money counts up.
  EXPECT_EQ(Record([&] {
              EndLevel(true);
              game.AdvanceSeconds(2.0);
            }),
            (Feedback{heard({"chime", "whoosh", "coin"}), felt({"success"})}));
  // Next: the click and buzz, and the success of going on.
  EXPECT_EQ(Record([&] { ASSERT_TRUE(game.Click("NextButton")); }),
            (Feedback{heard({"click", "whoosh"}), felt({"success", "success"})}));
}

// Every kind of thing on the road, met by the player's chain on the fifth
// level (it has them all), in a frame of its own: what is heard and felt is
// the table's, and only what the switches allow; the camera shakes for the
// hits unless motion is reduced; the music goes with the sound switch.
TEST_P(LoopFeedback, EveryObjectOnTheRoadIsHeardFeltAndSeenAsTheTableSays) {
  const bool sound = GetParam().audio == 1;
  const bool touch = GetParam().haptic == 1;
  const bool motion = GetParam().reducedMotion != 1;
  const auto heard = [&](std::vector<std::string> s) { return sound ? s : std::vector<std::string>{}; };
  const auto felt = [&](std::vector<std::string> h) { return touch ? h : std::vector<std::string>{}; };
  Prefs::SetInt("LevelNumber", 4);
  ASSERT_NO_FATAL_FAILURE(StartWithSwitches());
  const engine::SilentAudioOutput& output = *game.assembly().recordedAudio();
  EXPECT_EQ(output.LoopName(), sound ? "music" : "");
  ASSERT_TRUE(game.Click("PlayButton"));
  game.Step();
  const game::Level& level = *Level();
  game::Link& link = *Chain().links[2];
  engine::Collider& touching = *link.capsuleCollider;
  game::CameraShake* shake = engine::Camera::main()->GetComponent<game::CameraShake>();
  ASSERT_NE(shake, nullptr);
  const game::M_Effects& effects = *game::M_Effects::I();

  // A star: its chime and a light tick, its sparkle.
  const std::vector<game::StarCollectable*> stars = level.GetComponentsInChildren<game::StarCollectable>();
  ASSERT_FALSE(stars.empty());
  EXPECT_EQ(Record([&] { stars.front()->OnTriggerEnter(touching); }), (Feedback{heard({"star"}), felt({"light"})}));
  EXPECT_TRUE(effects.sparkle()->IsPlaying());
  game.Step();

  // A pick-up of links: its pop, a heavy impact, "+1" over the chain.
  EXPECT_EQ(Record([&] { Chain().AddPart(1, game::Cause::Pickup); }), (Feedback{heard({"pop"}), felt({"heavy"})}));
  const auto shown = std::find_if(effects.labels().begin(), effects.labels().end(),
                                  [](const game::M_Effects::Label& l) { return l.Live(); });
  ASSERT_NE(shown, effects.labels().end());
  EXPECT_EQ(shown->text->text(), "+1");
  game.Step();

  // The gong: its ring, a heavy impact, a small shake.
  const std::vector<game::Gong*> gongs = level.GetComponentsInChildren<game::Gong>();
  ASSERT_FALSE(gongs.empty());
  engine::Collision strike;
  strike.rigidbody = link.rb.Get();
  strike.collider = &touching;
  EXPECT_EQ(Record([&] { gongs.front()->OnCollision(strike); }), (Feedback{heard({"gong"}), felt({"heavy"})}));
  EXPECT_EQ(shake->trauma() > 0.0f, motion);
  game.AdvanceSeconds(1.0);  // its links grow in, and the shake dies away

  // A thrower near the camera throws: the shot is heard, not felt.
  const std::vector<game::BulletThrower*> throwers = level.GetComponentsInChildren<game::BulletThrower>();
  ASSERT_FALSE(throwers.empty());
  throwers.front()->throwDirection->SetPosition(engine::Camera::main()->transform().position() + engine::Vector3(2, 0, 5));
  EXPECT_EQ(Record([&] { throwers.front()->ThrowBullet(); }), (Feedback{heard({"shot"}), felt({})}));
  game.Step();

  // The first stair step: its note and a light tick; its links go quietly.
  const std::vector<game::Stair*> steps = level.GetComponentsInChildren<game::Stair>();
  ASSERT_FALSE(steps.empty());
  const auto foot = std::find_if(steps.begin(), steps.end(), [](const game::Stair* s) { return s->number == 0; });
  ASSERT_NE(foot, steps.end());
  // Brought to the chain where it runs now, its top at the third link.
  (*foot)->transform().SetPosition(Chain().links[2]->transform().position());
  const int before = Chain().size;
  EXPECT_EQ(Record([&] { (*foot)->OnTriggerEnter(*Chain().links[static_cast<std::size_t>(Chain().size - 1)]->capsuleCollider); }),
            (Feedback{heard({"step"}), felt({"light"})}));
  EXPECT_LT(Chain().size, before);
  EXPECT_GT(Chain().size, 0);
  game.Step();

  // A bullet strikes the chain: a knock and the cut's snip, one heavy impact.
  ASSERT_GE(Chain().size, 4);
  game::Link& struck = *Chain().links[static_cast<std::size_t>(Chain().size / 2)];
  engine::GameObject& shot = engine::GameObject::Create("StrayBullet");
  shot.transform().SetPosition(struck.transform().position());
  game::Bullet& bullet = shot.AddComponent<game::Bullet>();
  EXPECT_EQ(Record([&] {
              bullet.OnTriggerEnter(*struck.capsuleCollider);
              bullet.LateUpdate();
            }),
            (Feedback{heard({"hit", "cut"}), felt({"heavy"})}));
  EXPECT_EQ(shake->trauma() > 0.0f, motion);
  game.AdvanceSeconds(1.0);

  // Sound off in the panel: the music stops with the cues.
  ASSERT_TRUE(game.Click("SettingsButton"));
  ASSERT_TRUE(game.Click("AudioButton"));
  EXPECT_EQ(output.LoopName(), sound ? "" : "music");
}

INSTANTIATE_TEST_SUITE_P(Switches, LoopFeedback,
                         ::testing::Values(Switches{"BothOn", 1, 1}, Switches{"SoundOff", 0, 1},
                                           Switches{"VibrationOff", 1, 0}, Switches{"MotionReduced", 1, 1, 1}),
                         [](const ::testing::TestParamInfo<Switches>& c) { return std::string(c.param.name); });

// What is seen: gains close together count up on one label over the
// chain's top, facing the camera; a later gain starts a label of its own;
// every label is gone within a second.
TEST_F(LoopTest, GainsCountUpOnOneLabelAboveTheChainsTop) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game.Step();
  const game::M_Effects& effects = *game::M_Effects::I();
  const auto live = [&] {
    std::vector<const game::M_Effects::Label*> out;
    for (const auto& l : effects.labels()) {
      if (l.Live()) out.push_back(&l);
    }
    return out;
  };
  Chain().AddPart(1, game::Cause::Pickup);
  game.AdvanceSeconds(0.2);
  Chain().AddPart(2, game::Cause::Pickup);
  game.Step();
  ASSERT_EQ(live().size(), 1u);
  const engine::TextMesh& text = *live()[0]->text;
  EXPECT_EQ(text.text(), "+3");
  game.AdvanceSeconds(0.2);  // its pop is over
  // On screen: beside the chain's top, under the level bar, in front of the links.
  const engine::Camera& camera = *engine::Camera::main();
  const engine::Vector3 top =
      camera.WorldToScreenPoint(Chain().links[static_cast<std::size_t>(Chain().size - 1)]->transform().position());
  const engine::Vector3 label = camera.WorldToScreenPoint(text.transform().position());
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  EXPECT_NEAR(std::abs(label.x - top.x), game::M_Effects::kBeside * width, 0.05f * width);
  EXPECT_LT(label.y, height * (1.0f - game::M_Effects::kClearOfTheBar / 1920.0f) + 1.0f) << "clear of the bar";
  EXPECT_GT(label.y, 0.3f * height);
  EXPECT_LT(label.z, top.z) << "nearer than the chain";
  EXPECT_LT(glm::length(text.transform().rotation() - camera.transform().rotation()), 1e-4f) << "facing the camera";
  const float distance = glm::length(text.transform().position() - camera.transform().position());
  EXPECT_NEAR(text.style().size, distance * game::M_Effects::kLabelSizePerMetre, 1e-3f) << "the same size on screen";

  game.AdvanceSeconds(0.4);
  Chain().AddPart(1, game::Cause::Pickup);
  game.Step();
  ASSERT_EQ(live().size(), 2u) << "too late to add up: a label of its own";
  game.AdvanceSeconds(game::M_Effects::kLabelSeconds + 0.05);
  EXPECT_TRUE(live().empty());
  for (const auto& l : effects.labels()) EXPECT_FALSE(l.text->gameObject().activeSelf());
}

// A star taken pops the level bar's star markers, one after another, and
// they settle back to their size.
TEST_F(LoopTest, AStarTakenRipplesThroughTheBarsStarMarkers) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game.Step();
  const std::vector<game::StarCollectable*> stars = Level()->GetComponentsInChildren<game::StarCollectable>();
  ASSERT_FALSE(stars.empty());
  stars.front()->OnTriggerEnter(*Chain().links[1]->capsuleCollider);
  const game::LevelBar& bar = *game::LevelBar::I();
  float largest[3] = {1.0f, 1.0f, 1.0f};
  int firstAtLargest[3] = {0, 0, 0};
  for (int f = 1; f <= 60; ++f) {
    game.Step();
    for (std::size_t i = 0; i < 3; ++i) {
      const float scale = bar.stars[i]->rectTransform->transform().localScale().x;
      if (scale > largest[i] + 1e-4f) {
        largest[i] = scale;
        firstAtLargest[i] = f;
      }
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(largest[i], 1.3f);
    EXPECT_NEAR(bar.stars[i]->rectTransform->transform().localScale().x, 1.0f, 1e-3f) << "back to its size";
    if (i > 0) {
      EXPECT_GT(firstAtLargest[i], firstAtLargest[i - 1]) << "one after another";
    }
  }
  EXPECT_TRUE(game::M_Effects::I()->sparkle()->IsPlaying());
}

// The motion switch in the panel: stored as reduced motion, shown on its
// button, and a cut no longer shakes the camera; turned back on, it does.
TEST_F(LoopTest, TheMotionSwitchIsStoredAndTakesTheShakeAway) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game::CameraShake& shake = *engine::Camera::main()->GetComponent<game::CameraShake>();
  ASSERT_TRUE(game.Click("SettingsButton"));
  ASSERT_NE(engine::Find("MotionButton"), nullptr);
  engine::Transform& button = engine::Find("MotionButton")->transform();
  EXPECT_TRUE(button.GetChild(0)->gameObject().activeSelf());
  ASSERT_TRUE(game.Click("MotionButton"));
  EXPECT_EQ(Prefs::GetInt("REDUCED_MOTION", -1), 1);
  EXPECT_FALSE(button.GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(button.GetChild(1)->gameObject().activeSelf());
  ASSERT_TRUE(game.Click("CloseButton"));
  Chain().LoseRestPartsFrom(*Chain().links[5]);
  EXPECT_EQ(shake.trauma(), 0.0f);
  game.AdvanceSeconds(1.0);

  ASSERT_TRUE(game.Click("SettingsButton"));
  ASSERT_TRUE(game.Click("MotionButton"));
  EXPECT_EQ(Prefs::GetInt("REDUCED_MOTION", -1), 0);
  EXPECT_TRUE(button.GetChild(0)->gameObject().activeSelf());
  ASSERT_TRUE(game.Click("CloseButton"));
  Chain().LoseRestPartsFrom(*Chain().links[3]);
  EXPECT_GT(shake.trauma(), 0.0f);

  // The next launch shows what was stored.
  Prefs::SetInt("REDUCED_MOTION", 1);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(game.Click("SettingsButton"));
  ASSERT_NE(engine::Find("MotionButton"), nullptr);
  engine::Transform& again = engine::Find("MotionButton")->transform();
  EXPECT_FALSE(again.GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(again.GetChild(1)->gameObject().activeSelf());
}

// --- g. The loop by pointer ---

class PointerLoop : public LoopTest {
 protected:
  // A press and a release at the centre of the active button of that name,
  // as a mouse gives them: down in one frame, up in the next.
  void Press(const char* name) {
    engine::GameObject* object = engine::Find(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->interactable()) << name;
    const engine::Vector2 at = object->GetComponent<engine::RectTransform>()->screenRect().center();
    game.TouchDown(0, at);
    game.Step();
    game.TouchUp(0, at);
    game.Step();
  }
};

TEST_F(PointerLoop, MainMenuPlayTheLevelCompleteNextAndTheNextLevelsPlayScreen) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  ASSERT_TRUE(StepUntil(InPlay, 2.0));
  game.Step(30);
  EXPECT_EQ(M_Menu::Slots()[0], 0) << "the level waits behind the menu";
  EXPECT_FALSE(engine::Find("HandScene")) << "the hand never shows over the main menu";
  EXPECT_FALSE(Level()->heldOnce) << "nothing steered while the menu was up";
  ASSERT_NO_FATAL_FAILURE(Press("PlayButton"));
  EXPECT_EQ(M_Menu::Slots(), (std::array<int, 5>{1, 4, 6, 8, -1}));

  // The bot steers the first level to its end.
  ASSERT_TRUE(StepUntil([] { return Level()->IsProgression(game::Level::Progression::LevelEnd); }, 90.0));
  ASSERT_TRUE(Level()->isSuccess) << "the bot completes the gentle start";
  ASSERT_TRUE(StepUntil([] { return M_Menu::Slots()[0] == 2; }, 2.0));
  game.AdvanceSeconds(1.0);  // the panel slides in
  EXPECT_EQ(Prefs::GetInt("LevelNumber"), 1);
  ASSERT_NO_FATAL_FAILURE(Press("NextButton"));
  ASSERT_TRUE(StepUntil([] { return InPlay() && M_Menu::Slots()[0] == 1; }, 2.0));
  EXPECT_EQ(M_Menu::Slots(), (std::array<int, 5>{1, 4, 6, 8, -1}));
  EXPECT_EQ(game::M_Level::I()->LevelTexts[0]->text(), "level 2");
  EXPECT_TRUE(StepUntil([] { return engine::Find("HandScene") != nullptr; }, 1.0))
      << "the hand shows with the play screen";
}

}  // namespace
}  // namespace content::test
