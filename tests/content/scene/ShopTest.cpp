// The shop before every level, in the real game scene: after next and after
// retry the three upgrade cards are on screen while the new level waits,
// they buy at the shared prices under each upgrade's own key without
// starting the level, and the first touch on the road starts it and sends
// the cards away. Then what the two newer upgrades do to the next level,
// played by the bot.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/scene/GameInterface.h"
#include "content/scene/GameScene.h"
#include "content/scene/GameTexts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/base/GameEvents.h"
#include "game/base/Level.h"
#include "game/base/M_Level.h"
#include "game/chain/LinkContainer.h"
#include "game/chain/Player.h"
#include "game/economy/M_Star.h"
#include "game/economy/M_Upgrade.h"
#include "game/economy/UpgradeShelf.h"
#include "game/menus/M_Menu.h"
#include "game/visuals/CameraPlayer.h"
#include "tests/support/HeadlessGame.h"
#include "tools/bot/Autopilot.h"

namespace content::test {
namespace {

using engine::Prefs;
using game::M_Menu;

const std::filesystem::path kLevelsFolder = SWAYSTACK_LEVELS_DIR;

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() : game(Settings()) {}
  ~ShopTest() override { game::CameraPlayer::SetLookup({}); }

  static engine::AssemblySettings Settings() {
    engine::AssemblySettings settings = engine::AssemblySettings::Headless();
    settings.date = {2024, 3, 7};
    settings.seed = 11;
    return settings;
  }

  // Builds the shipped game as scene 0 and steps until the main menu shows
  // over the first level, waiting.
  void Start(bool withBot = false) {
    engine::Engine& engine = game.engine();
    engine.SetSceneBuilder(0, [this, withBot] {
      ui = BuildGameScene({LoadLevels(kLevelsFolder), {}, false});
      if (withBot) {
        bot = &engine::GameObject::Create("Autopilot").AddComponent<bot::Autopilot>();
        bot->goOn = false;  // the test presses the buttons
      }
    });
    for (int* slot : {&M_Menu::SelectedSN00, &M_Menu::SelectedSN01, &M_Menu::SelectedSN02, &M_Menu::SelectedSN03,
                      &M_Menu::SelectedSN04})
      *slot = -1;
    engine.LoadScene(0);
    ASSERT_TRUE(StepUntil([] { return M_Menu::Slots()[0] == 0 && Waiting(); }, 2.0)) << "the main menu never showed";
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
  static game::Player& Player() { return *game::M_Level::I()->CurrentPlayer; }
  static game::LinkContainer& Chain() { return *Player().linkContainer; }
  static bool Waiting() { return game::M_Upgrade::WaitsForFirstTouch(Level()); }
  game::UpgradeShelf& Shelf() const {
    return *ui.ScreenObject(game::MenuScreen::Play)->GetComponent<game::UpgradeShelf>();
  }
  bool ShopInPlace() const { return ui.shopCards->gameObject().activeInHierarchy() && Shelf().shown() == 1.0f; }

  void Play() {
    ASSERT_TRUE(game.Click("PlayButton"));
    ASSERT_EQ(M_Menu::Slots()[0], 1);
  }

  // The level ends as the road's end ends it: the finish line reached (or
  // not), then the last links taken by a stair.
  void EndLevel(bool reachedFinish) {
    Level()->isSuccess = reachedFinish;
    Chain().LoseRestPartsFrom(*Chain().links[0], game::Cause::Stair);
  }

  // A point on the road above the cards, in the joystick's touch area.
  static engine::Vector2 RoadPoint() {
    return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.36f};
  }

  test_support::HeadlessGame game;
  GameInterface ui;
  bot::Autopilot* bot = nullptr;
};

// --- the shop between levels ---

struct Between {
  const char* name;
  bool completed;      // the level before ended on the complete screen (next) or the fail screen (retry)
  const char* button;  // what goes on
};

class ShopBetweenLevels : public ShopTest, public ::testing::WithParamInterface<Between> {};

TEST_P(ShopBetweenLevels, TheCardsAreInReachUntilTheFirstTouchOnTheRoadStartsTheLevel) {
  const std::vector<int>& costs = GameEconomy().upgradeCosts;
  Prefs::SetInt("TotalMoney", 1000);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(ShopInPlace()) << "play shows the shop over the waiting level at once";
  ASSERT_TRUE(game.PressJoystick());
  ASSERT_TRUE(Level()->heldOnce);
  game.AdvanceSeconds(0.4);
  EXPECT_FALSE(ui.shopCards->gameObject().activeInHierarchy()) << "the first touch sends the cards away";
  ASSERT_TRUE(game.ReleaseJoystick());

  EndLevel(GetParam().completed);
  EXPECT_TRUE(StepUntil([] { return M_Menu::Slots()[0] == (GetParam().completed ? 2 : 3); }, 2.0));
  EXPECT_FALSE(ui.shopCards->gameObject().activeInHierarchy()) << "no shop over an ended level";
  game.AdvanceSeconds(1.0);  // the screen has shown its button
  const int money = Prefs::GetInt("TotalMoney");
  ASSERT_TRUE(game.Click(GetParam().button));
  ASSERT_TRUE(StepUntil([this] { return Waiting() && ShopInPlace(); }, 2.0)) << "the cards rise in with the new level";
  EXPECT_EQ(M_Menu::Slots(), (std::array<int, 5>{1, 4, 6, 8, -1})) << "the flow's play set, as ever";

  // Each card is on screen, and a tap on it reaches its buy button.
  const engine::Rect screen(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  for (const UpgradeSlot& slot : ui.shopUpgrades) {
    const engine::Rect r = slot.button->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width && r.y + r.height <= screen.height)
        << slot.button->gameObject().name();
    EXPECT_TRUE(slot.button->interactable()) << slot.button->gameObject().name();
  }
  const engine::Vector3 standing = Player().transform().position();
  const int links = Chain().size;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(game.Click("ShopUpgradeButton" + std::to_string(i)));
  }
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), money - 3 * costs[1]);
  for (const char* key : {"OfflineEarningUpgradeLevel", "FinishLinksUpgradeLevel", "IncomeUpgradeLevel"}) {
    EXPECT_EQ(Prefs::GetInt(key), 1) << key;
  }
  for (const UpgradeSlot& slot : ui.shopUpgrades) EXPECT_EQ(slot.levelText->text(), "Lv 2");
  // The last card bought pops its level label, and it comes back to its size.
  const engine::Transform& label = ui.shopUpgrades[2].levelText->transform();
  game.AdvanceSeconds(0.1);
  EXPECT_GT(label.localScale().x, 1.1f);
  game.AdvanceSeconds(0.4);
  EXPECT_FLOAT_EQ(label.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(ui.shopUpgrades[0].levelText->transform().localScale().x, 1.0f);
  EXPECT_TRUE(Waiting()) << "buying starts nothing";
  EXPECT_EQ(Player().transform().position(), standing);
  EXPECT_EQ(Chain().size, links);
  EXPECT_TRUE(ShopInPlace());

  // The first touch on the road, between the hand and the cards.
  const engine::Graphic* hit = engine::UiEventSystem::RaycastTopmost(RoadPoint());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "JoystickController") << "nothing of the shop lies over the road there";
  game.TouchDown(0, RoadPoint());
  game.Step();
  EXPECT_TRUE(Level()->heldOnce) << "the touch started the level";
  EXPECT_LT(Shelf().shown(), 1.0f) << "the cards start to sink at once";
  game.AdvanceSeconds(0.3);
  EXPECT_FALSE(ui.shopCards->gameObject().activeInHierarchy());
  game.AdvanceSeconds(0.7);
  EXPECT_GT(glm::length(Player().transform().position() - standing), 3.0f) << "running";
  game.TouchUp(0, RoadPoint());
  game.Step();
}

INSTANTIATE_TEST_SUITE_P(AfterNextAndAfterRetry, ShopBetweenLevels,
                         ::testing::Values(Between{"AfterNext", true, "NextButton"},
                                           Between{"AfterRetry", false, "RetryButton"}),
                         [](const ::testing::TestParamInfo<Between>& c) { return std::string(c.param.name); });

// The two newer upgrades, on either row of cards, at the shared prices.
TEST_F(ShopTest, EachNewUpgradeIsBoughtAtTheSharedPricesUnderItsOwnKey) {
  const std::vector<int>& costs = GameEconomy().upgradeCosts;
  const int last = static_cast<int>(costs.size()) - 2;
  struct Card {
    const char* key;
    const char* shopButton;
    const char* menuButton;
  };
  const Card cards[] = {{"FinishLinksUpgradeLevel", "ShopUpgradeButton1", "UpgradeButton1"},
                        {"IncomeUpgradeLevel", "ShopUpgradeButton2", "UpgradeButton2"}};
  struct Case {
    const char* what;
    int money;
    int level;
    bool buys;
  };
  const Case cases[] = {
      {"exactly the first price", costs[1], 0, true},
      {"the fourth level's price and more", costs[4] + 7, 3, true},
      {"one short", costs[2] - 1, 1, false},
      {"past the last price", 100000, last, false},
  };
  for (const Card& card : cards) {
    for (const bool inShop : {true, false}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(card.key) + (inShop ? " in the shop, " : " on the main menu, ") + c.what);
        Prefs::DeleteAll();
        Prefs::SetInt("TotalMoney", c.money);
        if (c.level > 0) Prefs::SetInt(card.key, c.level);
        ASSERT_NO_FATAL_FAILURE(Start());
        if (inShop) {
          ASSERT_NO_FATAL_FAILURE(Play());
        }
        const char* button = inShop ? card.shopButton : card.menuButton;
        EXPECT_EQ(engine::Find(button)->GetComponent<engine::Button>()->interactable(), c.buys);
        (void)game.Click(button);
        const int paid = c.buys ? costs[static_cast<std::size_t>(c.level) + 1] : 0;
        EXPECT_EQ(Prefs::GetInt("TotalMoney"), c.money - paid);
        EXPECT_EQ(Prefs::GetInt(card.key), c.level + (c.buys ? 1 : 0));
        for (const char* other : {"OfflineEarningUpgradeLevel", "NoneUpgradeLevel", "FinishLinksUpgradeLevel",
                                  "IncomeUpgradeLevel"}) {
          if (std::string(other) != card.key) {
            EXPECT_FALSE(Prefs::HasKey(other)) << other;
          }
        }
        EXPECT_TRUE(Waiting()) << "a purchase never starts the level";
      }
    }
  }
}

// --- what the next level shows ---

// What a level played by the bot brought: stair steps that took links from
// the player's chain, links given after the finish line, the stars and the
// money.
struct Played {
  int finishLinks = -1;
  int stairs = 0;
  int bonusLinks = 0;
  int stars = 0;
  int money = 0;
  bool completed = false;
};

class ShopNextLevel : public ShopTest {
 protected:
  Played PlayFirstLevel(const char* key, int level) {
    Played played;
    Prefs::DeleteAll();
    Prefs::SetString("LastEarningDate", "2024.3.7");
    if (key) Prefs::SetInt(key, level);
    bool finished = false;
    const game::GameEvents::Subscription listening =
        game::GameEvents::Subscribe([&](const game::GameEvent& event) {
          if (std::get_if<game::FinishReached>(&event)) {
            finished = true;
            played.finishLinks = Chain().size;
          } else if (const auto* lost = std::get_if<game::LinksLost>(&event)) {
            if (lost->owner == game::Owner::Player_1 && lost->cause == game::Cause::Stair) ++played.stairs;
          } else if (const auto* gained = std::get_if<game::LinksGained>(&event)) {
            if (finished && gained->owner == game::Owner::Player_1) played.bonusLinks += static_cast<int>(gained->count);
          } else if (const auto* end = std::get_if<game::LevelEnded>(&event)) {
            played.completed = end->completed;
          }
        });
    [&] {
      ASSERT_NO_FATAL_FAILURE(Start(true));
      ASSERT_NO_FATAL_FAILURE(Play());
      ASSERT_TRUE(StepUntil([] { return Level()->IsProgression(game::Level::Progression::LevelEnd); }, 90.0));
      played.stars = std::min(3, game::M_Star::I()->currentLevelStarCount);
      game.AdvanceSeconds(3.0);  // the complete screen and its money
    }();
    played.money = Prefs::GetInt("TotalMoney");
    return played;
  }
};

// The first level: nothing on it cuts, so every run is the same up to its
// finish line, and the upgrade alone makes the difference. The finish links
// add one step climbed a link (the stairs have ten), the income a tenth of
// the money a level; neither takes a star away.
TEST_F(ShopNextLevel, TheFinishLinksClimbFurtherAndTheIncomePaysMore) {
  const Played before = PlayFirstLevel(nullptr, 0);
  ASSERT_TRUE(before.completed);
  ASSERT_EQ(before.money, GameEconomy().starToMoney[static_cast<std::size_t>(before.stars)]);
  ASSERT_LE(before.stairs + 2, 10) << "room on the stairs for the two links";
  EXPECT_EQ(before.bonusLinks, 0);

  const Played links = PlayFirstLevel("FinishLinksUpgradeLevel", 2);
  EXPECT_TRUE(links.completed);
  EXPECT_EQ(links.finishLinks, before.finishLinks) << "the road played as before";
  EXPECT_EQ(links.bonusLinks, 2);
  EXPECT_EQ(links.stairs, before.stairs + 2);
  EXPECT_GE(links.stars, before.stars);

  const Played income = PlayFirstLevel("IncomeUpgradeLevel", 3);
  EXPECT_TRUE(income.completed);
  EXPECT_EQ(income.stairs, before.stairs);
  EXPECT_EQ(income.stars, before.stars);
  EXPECT_EQ(income.money, game::M_Upgrade::WithIncome(before.money, 30));
  EXPECT_GT(income.money, before.money);
}

// The complete screen shows what the income makes of the stars, and that
// is what the money grows by.
TEST_F(ShopTest, TheCompleteScreenShowsTheMoneyWithTheIncome) {
  Prefs::SetInt("IncomeUpgradeLevel", 2);
  Prefs::SetInt("TotalMoney", 40);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Play());
  game::M_Star::I()->currentLevelStarCount = 2;
  EndLevel(true);
  game.AdvanceSeconds(1.1);
  const int paid = game::M_Upgrade::WithIncome(GameEconomy().starToMoney[2], 20);
  EXPECT_EQ(ui.moneyWonText->text(), "+" + std::to_string(paid));
  game.AdvanceSeconds(1.0);
  EXPECT_EQ(Prefs::GetInt("TotalMoney"), 40 + paid);
}

}  // namespace
}  // namespace content::test
