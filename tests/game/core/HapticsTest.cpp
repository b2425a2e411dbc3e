// The vibration switch and the vibrations the game asks for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/core/GameSceneFixture.h"

using namespace engine;
using namespace game;
using game::test::GameScene;
using Events = std::vector<HapticEvent>;

namespace {

// Runs after M_Haptic in every physics step (it woke later): notes how many
// light impacts there have been, and on request starts a buzz the way a
// link's contact with a vibrating surface does.
struct StepWatch : Component {
  RecordingHaptics* haptics = nullptr;
  std::vector<int> lights;  // after each step
  int contacts = 0;         // steps left in which a contact happens
  void FixedUpdate() override {
    lights.push_back(haptics->Count(HapticImpact::Light));
    if (contacts > 0) {
      --contacts;
      M_Haptic::I()->hapticEndTime = Time::time() + 0.1f;
    }
  }
};

struct Haptic : GameScene {
  M_Haptic& haptic() const { return *M_Haptic::I(); }
  void LoadWithoutPlay() {
    Load();
    M_Game::I()->gameObject().SetActive(false);
  }
  GameObject& button() const { return *Find("HapticButton"); }
  bool onShown() const { return button().transform().GetChild(0)->gameObject().activeSelf(); }
  bool offShown() const { return button().transform().GetChild(1)->gameObject().activeSelf(); }
  StepWatch& Watch() {
    StepWatch& watch = GameObject::Create("StepWatch").AddComponent<StepWatch>();
    watch.haptics = &haptics;
    return watch;
  }
  // Runs frames until `count` more physics steps have been taken.
  void Steps(StepWatch& watch, std::size_t count) {
    const std::size_t until = watch.lights.size() + count;
    while (watch.lights.size() < until) Frames(1);
  }
};

TEST_F(Haptic, FeedbackByLevelGivesOneImpactOfStrengthOneToThreeWhileVibrationIsOn) {
  struct Case {
    int level;
    std::optional<int> stored;
    Events expected;
  };
  LoadWithoutPlay();
  const std::vector<Case> cases{
      {1, std::nullopt, {HapticImpact::Light}}, {2, std::nullopt, {HapticImpact::Medium}},
      {3, std::nullopt, {HapticImpact::Heavy}}, {3, 1, {HapticImpact::Heavy}},
      {0, std::nullopt, {}},                    {4, std::nullopt, {}},
      {-1, std::nullopt, {}},                   {1000, 1, {}},
      {1, 0, {}},                               {2, 0, {}},
      {3, 2, {}} /* only exactly 1 is on */,    {3, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", stored "
                                    << (c.stored ? std::to_string(*c.stored) : "nothing"));
    if (c.stored) {
      Prefs::SetInt("HAPTIC", *c.stored);
    } else {
      Prefs::DeleteKey("HAPTIC");
    }
    haptics.Clear();
    haptic().FeedbackByLevel(c.level);
    EXPECT_EQ(haptics.Events(), c.expected);
  }
}

TEST_F(Haptic, TheNotificationsAndTheButtonClickFollowTheSwitch) {
  LoadWithoutPlay();
  haptic().ImpactSuccess();
  haptic().ImpactError();
  haptic().ButtonClick();
  EXPECT_EQ(haptics.Events(), (Events{HapticNotification::Success, HapticNotification::Error,
                                      HapticNotification::Success}));
  haptics.Clear();
  Prefs::SetInt("HAPTIC", 0);
  haptic().ImpactSuccess();
  haptic().ImpactError();
  haptic().ButtonClick();
  EXPECT_TRUE(haptics.Events().empty());
}

TEST_F(Haptic, TheSwitchIsStoredAtEachToggleOnlyAndShownOnItsButton) {
  Prefs::SetInt("HAPTIC", 0);
  LoadWithoutPlay();
  EXPECT_FALSE(onShown()) << "refreshed when created";
  EXPECT_TRUE(offShown());
  Prefs::DeleteKey("HAPTIC");
  LoadWithoutPlay();
  EXPECT_TRUE(M_Haptic::IsActive()) << "a first launch reads as on";
  EXPECT_FALSE(Prefs::HasKey("HAPTIC")) << "and stores nothing yet";
  EXPECT_TRUE(onShown());
  EXPECT_FALSE(offShown());
  haptic().HapticToogle();
  EXPECT_EQ(Prefs::GetInt("HAPTIC", -7), 0);
  EXPECT_FALSE(onShown());
  EXPECT_TRUE(offShown());
  haptic().HapticToogle();
  EXPECT_EQ(Prefs::GetInt("HAPTIC", -7), 1);
  EXPECT_TRUE(onShown());
  Prefs::SetInt("HAPTIC", 2);
  EXPECT_FALSE(M_Haptic::IsActive());
  haptic().HapticToogle();
  EXPECT_EQ(Prefs::GetInt("HAPTIC", -7), 1) << "off (2) toggles to on";
}

TEST_F(Haptic, TheManagerStoresItselfOnlyWhenItHasAButton) {
  for (bool withButton : {true, false}) {
    SCOPED_TRACE(withButton ? "with a button" : "without a button");
    plan.hapticButton = withButton;
    M_Haptic::II = nullptr;
    LoadWithoutPlay();
    M_Haptic* made = Find("M_Haptic")->GetComponent<M_Haptic>();
    EXPECT_EQ(M_Haptic::II.Get(), withButton ? made : nullptr);
    EXPECT_EQ(M_Haptic::I(), made) << "found by its object's name otherwise";
    haptic().HapticToogle();  // without a button there is nothing to show it on
    EXPECT_EQ(Prefs::GetInt("HAPTIC", -7), 0);
    Prefs::DeleteAll();
  }
  EXPECT_TRUE(log.Lines().empty());
}

// A contact keeps the buzz for 0.1 s: at 0.02 s steps, impacts on its first
// and fourth steps; a later buzz starts afresh at its own first step.
TEST_F(Haptic, ABuzzGivesALightImpactOnItsFirstStepAndEveryThirdAfter) {
  LoadWithoutPlay();
  StepWatch& watch = Watch();
  Steps(watch, 3);
  watch.contacts = 1;
  Steps(watch, 1);  // the contact's own step
  Steps(watch, 8);
  EXPECT_EQ(std::vector<int>(watch.lights.end() - 8, watch.lights.end()), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(LinesLike("Light haptic"), 2);
  EXPECT_EQ(haptic().frameCounter, 0) << "idle again";

  watch.contacts = 1;
  Steps(watch, 1);
  Steps(watch, 2);
  EXPECT_EQ(watch.lights.back(), 3) << "the next buzz starts with an impact at once";

  // Contacts every step keep it going: every third step.
  watch.contacts = 9;
  Steps(watch, 12);
  EXPECT_EQ(watch.lights.back(), 3 + 4);
  EXPECT_EQ(haptics.Events().size(), 7u);
}

TEST_F(Haptic, WithVibrationOffTheBuzzStillCountsAndLogsButSendsNothing) {
  Prefs::SetInt("HAPTIC", 0);
  LoadWithoutPlay();
  StepWatch& watch = Watch();
  watch.contacts = 1;
  Steps(watch, 1 + 8);
  EXPECT_EQ(LinesLike("Light haptic"), 2);
  EXPECT_TRUE(haptics.Events().empty());
}

}  // namespace
