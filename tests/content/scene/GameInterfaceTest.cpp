// The interface's screens: the data they show, that every text fits its
// label in the bold face, that each button reaches its hook and that the
// parts the managers drive are where they expect them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/scene/GameTexts.h"
#include "content/scene/UiMotion.h"
#include "engine/core/Transform.h"
#include "engine/render/FontAtlas.h"
#include "game/economy/M_Star.h"
#include "game/economy/M_Upgrade.h"
#include "tests/content/scene/GameSceneFixture.h"

namespace content::test {
namespace {

// Checks the interface through the references that BuildGameScene returns, which the fixture keeps
// in ui. Before each test, SetUp builds a fresh scene and runs it until the first level stands. A
// test then brings up the screens it needs by their slot numbers, presses buttons by name or
// touches the screen through game, and reads the result from hook counters, widget state or
// positions in the hierarchy. Screens are switched directly instead of through the menu manager,
// so a test can reach one without playing up to it. The economy and text checks at the top need no
// scene and read the shared data alone.
class GameInterfaceTest : public GameSceneTest {
 protected:
  // Registers a builder of its own instead of calling BuildShipped, because that helper drops what
  // BuildGameScene returns. The lambda writes into ui when the scene is built, so the references
  // in ui must not be read before LoadScene has run.
  void SetUp() override {
    engine.SetSceneBuilder(0, [this] { ui = BuildGameScene({LoadLevels(kLevelsFolder), {}, false}); });
    engine.LoadScene(0);
    RunFrames(100);  // the first level is built and the splash is open
  }
  // Turns on the listed slots and turns off the others, so nothing stays up from an earlier call.
  // Empty slots are skipped; slot 5 is one. The hand is hidden separately because it is no slot of
  // its own: it hangs under the play screen and would otherwise come up with it.
  void Show(std::initializer_list<int> numbers) {
    for (std::size_t i = 0; i < ui.screens.size(); ++i) {
      if (engine::GameObject* screen = ui.screens[i].Get()) {
        screen->SetActive(std::find(numbers.begin(), numbers.end(), static_cast<int>(i)) != numbers.end());
      }
    }
    ui.handScene->SetActive(false);
  }
  GameInterface ui;
};

TEST(GameTexts, TheEconomyAndTheTextsHaveWhatTheManagersIndex) {
  const Economy& economy = GameEconomy();
  ASSERT_EQ(economy.starToMoney.size(), 4u);  // 0 to 3 stars
  EXPECT_TRUE(std::is_sorted(economy.starToMoney.begin(), economy.starToMoney.end()));
  EXPECT_EQ(economy.starToMoney.back(), 100);
  // At least three entries, with the one -1 in last place, means that index 1 is a real cost and
  // not the end mark; the comparison with the star rewards below relies on that.
  ASSERT_GE(economy.upgradeCosts.size(), 3u);
  EXPECT_EQ(economy.upgradeCosts.back(), -1);
  EXPECT_EQ(std::count(economy.upgradeCosts.begin(), economy.upgradeCosts.end(), -1), 1);
  // The last entry is left out of the order check: -1 is the mark for no further upgrade and would
  // break the rising order of the costs.
  EXPECT_TRUE(std::is_sorted(economy.upgradeCosts.begin(), economy.upgradeCosts.end() - 1));
  // The first upgrade within the first five minutes: a few ordinary (two-star) levels.
  EXPECT_LE(economy.upgradeCosts[1], 4 * economy.starToMoney[2]);
  EXPECT_EQ(Texts().levelEndTexts.size(), 4u);
  EXPECT_GE(Texts().humiliationTexts.size(), 8u);
}

TEST_F(GameInterfaceTest, EveryTextFitsItsLabelInTheBoldFace) {
  engine::FontAtlas bold;
  ASSERT_TRUE(bold.LoadDefault(48, engine::FontFace::Bold));
  // Measures the text at the label's own font size, not at the 48 the atlas was loaded with, and
  // needs both width and height to stay within the label's rectangle; an exact fit passes. The
  // failure message gives both sizes and the label's name, as one test line covers many labels.
  const auto fits = [&](engine::Text& label, const std::string& text) -> ::testing::AssertionResult {
    const engine::Vector2 need = bold.Measure(text, label.fontSize());
    const engine::Rect room = label.rectTransform()->rect();
    if (need.x <= room.width && need.y <= room.height) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" needs " << need.x << " x " << need.y << " in "
                                         << label.gameObject().name() << " of " << room.width << " x " << room.height;
  };
  for (const std::string& line : Texts().humiliationTexts) EXPECT_TRUE(fits(*ui.humiliationText, line));
  for (const std::string& line : Texts().levelEndTexts) EXPECT_TRUE(fits(*ui.levelEndText, line));
  EXPECT_TRUE(fits(*ui.titleText, Texts().title));
  EXPECT_TRUE(fits(*ui.moneyText, "100000"));  // the money's bound
  EXPECT_TRUE(fits(*ui.moneyWonText, "+100"));
  EXPECT_TRUE(fits(*ui.earningPanel.sumText, "9999"));
  for (const engine::Ref<engine::Text>& label : ui.levelTexts) EXPECT_TRUE(fits(*label, "level 999"));
  // Joins the main menu's cards and the shop's cards so that both sets go through the same checks.
  // The pointers lead into ui, whose lists must not change while slots is in use.
  std::vector<const UpgradeSlot*> slots;
  for (const UpgradeSlot& slot : ui.upgrades) slots.push_back(&slot);
  for (const UpgradeSlot& slot : ui.shopUpgrades) slots.push_back(&slot);
  // The name is measured as the scene set it, while level and cost are measured with chosen long
  // values, since what they show at the start says little about what they must hold later.
  for (const UpgradeSlot* card : slots) {
    const UpgradeSlot& slot = *card;
    EXPECT_TRUE(fits(*slot.nameText, slot.nameText->text()));
    EXPECT_TRUE(fits(*slot.levelText, Texts().upgradeMax));
    EXPECT_TRUE(fits(*slot.costText, "1400"));
  }
  for (engine::Button* button : {ui.playButton.Get(), ui.nextButton.Get(), ui.retryButton.Get(), ui.rateButton.Get(),
                                 ui.supportButton.Get(), ui.resetButton.Get(), ui.earningPanel.collectButton.Get()}) {
    ASSERT_NE(button, nullptr);
    engine::Text* caption = button->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(caption, nullptr) << button->gameObject().name();
    EXPECT_TRUE(fits(*caption, caption->text()));
  }
}

TEST_F(GameInterfaceTest, EveryButtonCallsItsOwnHook) {
  std::map<std::string, int> calls;
  // The hooks are replaced after the scene was built, so this works only as long as a button looks
  // its hook up when pressed and does not keep a copy from building time.
  InterfaceHooks& hooks = *ui.hooks;
  // Makes a hook that adds one to its own counter. The map is captured by reference and must
  // outlive the clicks; the name is kept as a bare pointer, which is fine for string literals.
  const auto count = [&](const char* name) { return [&calls, name] { ++calls[name]; }; };
  hooks.play = count("play");
  hooks.next = count("next");
  hooks.retry = count("retry");
  hooks.audio = count("audio");
  hooks.haptic = count("haptic");
  hooks.motion = count("motion");
  hooks.rate = count("rate");
  hooks.support = count("support");
  hooks.reset = count("reset");
  hooks.collect = count("collect");
  // Money for every first level: each card refreshes as it shows, and can be pressed.
  game::M_Star::I()->SetTotalMoney(1000);
  game::M_Upgrade::I()->RefreshCards();
  for (std::size_t i = 0; i < hooks.upgrade.size(); ++i) {
    // One name for each upgrade hook: a fourth hook would need a fourth name here, as the loop
    // runs over the hooks and not over the names.
    static const char* const kNames[] = {"upgrade0", "upgrade1", "upgrade2"};
    hooks.upgrade[i] = count(kNames[i]);
  }

  // One button press: the slots to show, the button's object name and the hook it must reach. The
  // count is a running total, not the number for this press, so the order of the rows matters.
  // UpgradeButton0 brings upgrade0 to 1, and ShopUpgradeButton0 further down brings the same
  // counter to 2.
  struct Case {
    std::vector<int> screens;
    const char* button;
    const char* hook;
    int calls = 1;  // the hook's calls so far
  };
  const Case cases[] = {
      {{0, 4, 6}, "PlayButton", "play"},      {{0, 4, 6}, "UpgradeButton0", "upgrade0"},
      {{0, 4, 6}, "UpgradeButton1", "upgrade1"}, {{0, 4, 6}, "UpgradeButton2", "upgrade2"},
      {{2, 4, 6, 7}, "NextButton", "next"},   {{3, 4, 6}, "RetryButton", "retry"},
      // The shop on the play screen calls the same hooks as the main menu's cards.
      {{1, 4, 6, 8}, "ShopUpgradeButton0", "upgrade0", 2}, {{1, 4, 6, 8}, "ShopUpgradeButton1", "upgrade1", 2},
      {{1, 4, 6, 8}, "ShopUpgradeButton2", "upgrade2", 2},
  };
  // Sets all slots anew for each row, as Show does; Show itself takes an initializer list and
  // cannot be given the row's vector.
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < ui.screens.size(); ++i) {
      if (engine::GameObject* screen = ui.screens[i].Get()) {
        screen->SetActive(std::find(c.screens.begin(), c.screens.end(), static_cast<int>(i)) != c.screens.end());
      }
    }
    ui.handScene->SetActive(false);
    EXPECT_TRUE(game.Click(c.button));
    EXPECT_EQ(calls[c.hook], c.calls) << c.button;
  }

  // The gear opens the settings panel, its buttons answer, the cross closes it.
  Show({1, 4, 6, 8});
  ASSERT_FALSE(ui.settingsPanel->activeSelf());
  EXPECT_TRUE(game.Click("SettingsButton"));
  ASSERT_TRUE(ui.settingsPanel->activeSelf());
  for (const char* name : {"AudioButton", "HapticButton", "MotionButton", "RateButton", "SupportButton", "ResetButton"}) {
    EXPECT_TRUE(game.Click(name));
  }
  // None of these six hooks was pressed in the table above, so a total of 1 means one call for one
  // click.
  for (const char* hook : {"audio", "haptic", "motion", "rate", "support", "reset"}) EXPECT_EQ(calls[hook], 1) << hook;
  EXPECT_TRUE(game.Click("CloseButton"));
  EXPECT_FALSE(ui.settingsPanel->activeSelf());

  ui.earningPanel.root->SetActive(true);
  game.AdvanceSeconds(1.2);  // the panel scales in from nothing
  EXPECT_TRUE(game.Click("CollectButton"));
  EXPECT_EQ(calls["collect"], 1);
  EXPECT_EQ(calls.size(), 13u);  // no button reached another's hook
}

TEST_F(GameInterfaceTest, APressedButtonSinksAndSpringsBack) {
  Show({0, 4, 6});
  engine::Button& play = *ui.playButton;
  // Read before the press. Scaling leaves the pivot in place, so the finger stays on the button
  // while it shrinks.
  const engine::Vector2 centre = play.GetComponent<engine::RectTransform>()->pivotScreenPosition();
  game.TouchDown(0, centre);
  game.Step(30);
  // 30 frames are 0.25 s at 120 frames per second. The pressed scale only has to be near its
  // target, but after the release the scale must be 1 again within float rounding, so a spring
  // that merely creeps towards rest fails.
  EXPECT_NEAR(play.transform().localScale().x, play.GetComponent<PressScale>()->pressedScale, 0.01f);
  EXPECT_NE(play.targetGraphic()->tint(), engine::Color::White());
  game.TouchUp(0, centre);
  game.Step(30);
  EXPECT_FLOAT_EQ(play.transform().localScale().x, 1.0f);
  EXPECT_EQ(play.targetGraphic()->tint(), engine::Color::White());
}

TEST_F(GameInterfaceTest, TheLevelBarAndTheSwitchesAreLaidOutAsTheirManagersExpect) {
  const LevelBarParts& bar = ui.levelBar;
  ASSERT_EQ(bar.steps.size(), 10u);
  // The stars stand 95.5 apart: 114.6, 210.1, 305.6. These are offsets from the bar's left end,
  // which holds only with the anchor checked below; another anchor would move the stars with the
  // same numbers.
  const float expected[3] = {114.6f, 210.1f, 305.6f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(bar.stars[i].rect->anchoredPosition().x, expected[i], 0.01f);
    EXPECT_EQ(bar.stars[i].rect->anchorMin(), engine::Vector2(0.0f, 0.5f));  // from the bar's left end
    EXPECT_FALSE(bar.stars[i].imageOn->enabled());
    EXPECT_TRUE(bar.stars[i].imageOff->enabled());
  }
  // The fill grows by its right anchor, so half a slider value must show as an anchor at 0.5.
  bar.slider->SetValue(0.5f);
  EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.5f);
  for (engine::Button* button : {ui.audioButton.Get(), ui.hapticButton.Get(), ui.motionButton.Get()}) {
    // The order of the two children is part of the contract: child 0 is the picture for on, child
    // 1 its counterpart, and a fresh scene shows the first.
    ASSERT_EQ(button->transform().childCount(), 2u);
    EXPECT_EQ(button->transform().GetChild(0)->gameObject().name(), "On");
    EXPECT_TRUE(button->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(button->transform().GetChild(1)->gameObject().activeSelf());
  }
  EXPECT_FALSE(ui.earningPanel.root->activeSelf());
  EXPECT_EQ(ui.earningPanel.backdrop->color().a, 0.0f);
  EXPECT_EQ(ui.starImagesYellow[0]->fillMethod(), engine::UiImage::FillMethod::Radial360);
}

// The menu reaches each screen by its number: every name must be the screen
// that holds its parts, all under "Screens", with 5 left empty.
TEST_F(GameInterfaceTest, EachNamedScreenIsTheOneThatHoldsItsParts) {
  using game::MenuScreen;
  // A screen, the object name it must carry, and a part that has to sit somewhere beneath it; the
  // part shows that the number leads to the right screen and not merely to one with the right
  // name.
  struct Case {
    MenuScreen screen;
    const char* name;
    engine::Component* part;
  };
  const Case cases[] = {
      {MenuScreen::MainMenu, "MainMenu", ui.playButton.Get()},
      {MenuScreen::Play, "PlayScreen", ui.levelTexts.front().Get()},
      {MenuScreen::Complete, "CompleteScreen", ui.nextButton.Get()},
      {MenuScreen::Fail, "FailScreen", ui.retryButton.Get()},
      {MenuScreen::MoneyCounter, "MoneyCounter", ui.moneyText.Get()},
      {MenuScreen::SettingsCorner, "SettingsCorner", ui.settingsButtons.front().Get()},
      {MenuScreen::CoinBurst, "CoinBurst", ui.coinBurst.Get()},
      {MenuScreen::LevelBar, "LevelBar", ui.levelBar.slider.Get()},
  };
  ASSERT_EQ(ui.screens.size(), game::kMenuScreenCount);
  EXPECT_EQ(ui.screens[5].Get(), nullptr);
  ASSERT_NE(ui.ScreenObject(MenuScreen::MainMenu), nullptr);
  const engine::Transform* parent = ui.ScreenObject(MenuScreen::MainMenu)->transform().parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject().name(), "Screens");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* screen = ui.ScreenObject(c.screen);
    ASSERT_NE(screen, nullptr);
    // The lookup by enum and the plain slot behind its index must give the same object, since both
    // ways are used to reach a screen.
    EXPECT_EQ(screen, ui.screens[static_cast<std::size_t>(game::ScreenIndex(c.screen))].Get());
    EXPECT_EQ(screen->name(), c.name);
    ASSERT_NE(c.part, nullptr);
    EXPECT_TRUE(c.part->transform().IsChildOf(screen->transform()));
    EXPECT_EQ(screen->transform().parent(), parent);
  }
  EXPECT_TRUE(ui.handScene->transform().IsChildOf(ui.ScreenObject(MenuScreen::Play)->transform()));
}

TEST_F(GameInterfaceTest, TheCoinBurstFliesFromTheMoneyWonToTheCounterAndEnds) {
  Show({2, 4, 6, 7});
  CoinBurst& burst = *ui.coinBurst;
  ASSERT_FALSE(burst.coins.empty());
  engine::RectTransform& first = *burst.coins.front();
  EXPECT_FALSE(first.gameObject().activeSelf());  // waiting its turn
  // Seek puts the burst at a given time without running frames. After 2% of the flight the first
  // coin may have covered less than 5% of the way; at 98% it must be within 5% of the counter. The
  // margins leave room for easing and a curved path.
  burst.Seek(burst.delay + burst.flightTime * 0.02f);
  ASSERT_TRUE(first.gameObject().activeSelf());
  const engine::Vector2 from = ui.moneyWonCoin->pivotScreenPosition();
  const engine::Vector2 to = ui.moneyCoin->pivotScreenPosition();
  EXPECT_LT(glm::length(first.pivotScreenPosition() - from), 0.05f * glm::length(to - from));
  burst.Seek(burst.delay + burst.flightTime * 0.98f);
  EXPECT_LT(glm::length(first.pivotScreenPosition() - to), 0.05f * glm::length(to - from));
  // Two seconds of frames from the last sought time let the remaining coins land; each must then
  // be switched off again.
  game.Step(240);
  EXPECT_TRUE(burst.finished());
  for (const auto& coin : burst.coins) EXPECT_FALSE(coin->gameObject().activeSelf());
}

}  // namespace
}  // namespace content::test
