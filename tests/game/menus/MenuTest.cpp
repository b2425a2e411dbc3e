// The menu screens: which are in view, in what order, pushing and popping,
// the rate and support links, the development objects and the back key.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/platform/UrlOpener.h"
#include "tests/game/menus/MenuScene.h"
#include "tests/support/TemporaryFolder.h"

namespace menus_test {
namespace {

using Slots = std::array<int, 5>;

// Shown() lists screens by index, while ChildOrder() follows the parent's children, so each case
// states both: choosing {6, 4} is expected to show {4, 6} yet put 6 before 4 under the parent. No
// frame is stepped between the choice and the checks, so the hiding has to be done by the time
// ChooseScene returns.
TEST_F(MenuScene, ChooseSceneShowsTheNamedScreensInSlotOrderAndHidesTheRest) {
  struct Case {
    std::vector<int> before;
    Slots chosen;
    std::vector<int> shown;
    std::vector<int> orderBegins;  // the parent's first children, by screen index
  };
  const std::vector<Case> cases{
      {{1, 4, 6, 8}, {2, 4, 6, 7, -1}, {2, 4, 6, 7}, {2, 4, 6, 7}},
      {{}, {1, 4, 6, 8, -1}, {1, 4, 6, 8}, {1, 4, 6, 8}},
      {{0, 1, 2, 3}, {6, 4, -1, -1, -1}, {4, 6}, {6, 4}},
      // An empty slot in the middle keeps the later slots at their own places.
      {{}, {3, -1, 0, -1, -1}, {0, 3}, {3}},
      // Named twice: the later slot decides its place.
      {{7}, {4, 7, 4, -1, -1}, {4, 7}, {7}},
      {{0, 4, 6}, {-1, -1, -1, -1, -1}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "choose " << testing::PrintToString(c.chosen));
    // The fixture object is shared by all the cases, so the plan goes back to its defaults (entry
    // 5 empty, animation time 0.1) before a case changes it. The static slots are reset only in
    // the fixture's constructor, not here.
    plan = {};
    plan.shownAtStart = c.before;
    Load();
    menu().ChooseScene(c.chosen[0], c.chosen[1], c.chosen[2], c.chosen[3], c.chosen[4]);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(M_Menu::Slots(), c.chosen);
    const std::vector<int> order = ChildOrder();
    // Stops the test when there are too few children, because the next check builds a range of
    // that length from order.begin() and would otherwise run past its end.
    ASSERT_GE(order.size(), c.orderBegins.size());
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + static_cast<long>(c.orderBegins.size())), c.orderBegins);
    // Nine entries less the empty entry 5, which has no object and so no child, leaves 8.
    EXPECT_EQ(order.size(), 8u) << "every screen stays under the parent";
  }
}

TEST_F(MenuScene, WithNoAnimationTimeChooseSceneShowsButHidesNothing) {
  // Build() copies the plan into the menu, so the time has to be set before Load(). The result is
  // the union of both sets: 1 and 8 were not chosen but stay in view, next to 2, 4, 6 and 7.
  plan.animationTime = 0.0f;
  plan.shownAtStart = {1, 4, 6, 8};
  Load();
  menu().ChooseScene(2, 4, 6, 7, -1);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 4, 6, 7, 8}));
  EXPECT_EQ(M_Menu::Slots(), (Slots{2, 4, 6, 7, -1}));
}

// An index past the screens (or below -1) shows nothing in its slot, says
// so once, and the other slots still come up.
TEST_F(MenuScene, AnIndexOutsideTheScreensSkipsItsSlotWithOneLine) {
  struct Case {
    Slots chosen;
    std::vector<int> shown;
    std::string line;
  };
  // The limit is 9, the size of the list with its empty entry counted, so 9 is the first index
  // refused at the top. At the bottom -1 means an empty slot, which makes -2 the first one
  // refused.
  const std::vector<Case> cases{
      {{1, 9, 6, -1, -1}, {1, 6},
       "M_Menu.ChooseScene on \"M_Menu\": refused 9 (needs a screen index below 9, or -1); slot 1 shows nothing"},
      {{0, 4, 6, 1000, -1}, {0, 4, 6},
       "M_Menu.ChooseScene on \"M_Menu\": refused 1000 (needs a screen index below 9, or -1); slot 3 shows nothing"},
      {{-2, 4, -1, -1, -1}, {4},
       "M_Menu.ChooseScene on \"M_Menu\": refused -2 (needs a screen index below 9, or -1); slot 0 shows nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chosen));
    plan = {};
    // Screen 3 is in no case's choice, so its absence from Shown() proves that a refused slot
    // doesn't keep the old screens from being hidden.
    plan.shownAtStart = {3};
    Load();
    // Drops whatever was logged while the scene was built, so the exact comparison below counts
    // only the lines of this choice.
    game->log().Clear();
    menu().ChooseScene(c.chosen[0], c.chosen[1], c.chosen[2], c.chosen[3], c.chosen[4]);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(game->logLines(), std::vector<std::string>{c.line});
  }
}

// The sets the flow shows by name are the game's numbered ones, and choosing
// one is choosing its numbers, from whatever was in view.
TEST_F(MenuScene, ANamedSetIsChosenAsItsNumbers) {
  struct Case {
    const char* name;
    const ScreenSet& set;
    Slots numbers;
  };
  const Case cases[] = {
      {"MainMenu", ScreenSet::MainMenu, {0, 4, 6, -1, -1}}, {"Play", ScreenSet::Play, {1, 4, 6, 8, -1}},
      {"Complete", ScreenSet::Complete, {2, 4, 6, 7, -1}},  {"Failing", ScreenSet::Failing, {1, 4, 6, -1, -1}},
      {"Failed", ScreenSet::Failed, {3, 4, 6, -1, -1}},
  };
  // The defaulted comparison covers all three members, so two outcomes are equal only if slots,
  // visible screens and child order all agree.
  struct Outcome {
    Slots slots;
    std::vector<int> shown, order;
    bool operator==(const Outcome&) const = default;
  };
  // Runs one way of choosing on a newly loaded scene and returns copies of what came of it, which
  // stay valid when the next Load() destroys that scene. The callback runs after Load(), so its
  // call to menu() finds the new menu.
  const auto chosen = [this](const std::function<void()>& choose) {
    plan = {};
    plan.shownAtStart = {0, 1, 2, 3, 7, 8};
    Load();
    choose();
    return Outcome{M_Menu::Slots(), Shown(), ChildOrder()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.set.slots, c.numbers);
    const Outcome byNumbers = chosen([&] {
      menu().ChooseScene(c.numbers[0], c.numbers[1], c.numbers[2], c.numbers[3], c.numbers[4]);
    });
    const Outcome bySet = chosen([&] { menu().ChooseScene(c.set); });
    EXPECT_EQ(bySet.slots, c.numbers);
    EXPECT_TRUE(bySet == byNumbers) << testing::PrintToString(bySet.shown) << " / " << testing::PrintToString(bySet.order);
  }
  // Every name stands for the number the menu's screens are addressed by.
  const std::pair<MenuScreen, int> numbered[] = {
      {MenuScreen::MainMenu, 0}, {MenuScreen::Play, 1},     {MenuScreen::Complete, 2},  {MenuScreen::Fail, 3},
      {MenuScreen::MoneyCounter, 4}, {MenuScreen::SettingsCorner, 6}, {MenuScreen::CoinBurst, 7},
      {MenuScreen::LevelBar, 8}};
  for (const auto& [screen, number] : numbered) EXPECT_EQ(ScreenIndex(screen), number);
  // The table above names eight screens; the ninth index is 5, the entry left empty in the default
  // plan.
  EXPECT_EQ(kMenuScreenCount, 9u);
}

// The game's empty entry 5 is passed over quietly, like any empty reference.
TEST_F(MenuScene, AnEmptyScreenEntryShowsNothingAndSaysNothing) {
  // Index 5 is below the limit of 9, so it isn't refused with a log line as 9 or -2 would be; its
  // entry just holds no object.
  Load();
  game->log().Clear();
  menu().ChooseScene(0, 4, 6, 5, -1);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 4, 6}));
  EXPECT_TRUE(game->logLines().empty()) << testing::PrintToString(game->logLines());
}

// A run is unbroken when the filled slots start at slot 0 and only -1 follows them. From {0, 4, 6,
// -1, -1} a push puts 5 in slot 3, the first free one, and a pop from there clears slot 3 again.
// With {1, -1, 6, -1, -1} the 6 comes after a gap, so both operations leave the slots as they
// were.
TEST_F(MenuScene, PushAndPopWorkOnlyOnAnUnbrokenRunOfSlots) {
  enum class Op { Push5, Pop };
  struct Case {
    Slots before;
    Op op;
    Slots after;
  };
  const std::vector<Case> cases{
      {{0, 4, 6, -1, -1}, Op::Push5, {0, 4, 6, 5, -1}},
      {{0, 4, 6, 5, -1}, Op::Pop, {0, 4, 6, -1, -1}},
      {{0, -1, -1, -1, -1}, Op::Push5, {0, 5, -1, -1, -1}},
      {{0, 4, 6, 7, -1}, Op::Push5, {0, 4, 6, 7, 5}},
      {{0, 4, 6, 7, 8}, Op::Push5, {0, 4, 6, 7, 8}},  // full: nothing
      {{0, 4, 6, 7, 8}, Op::Pop, {0, 4, 6, 7, -1}},
      {{1, -1, 6, -1, -1}, Op::Push5, {1, -1, 6, -1, -1}},  // a gap: nothing
      {{1, -1, 6, -1, -1}, Op::Pop, {1, -1, 6, -1, -1}},
      {{-1, -1, -1, -1, -1}, Op::Push5, {-1, -1, -1, -1, -1}},  // none in view
      {{-1, -1, -1, -1, -1}, Op::Pop, {-1, -1, -1, -1, -1}},
      {{0, -1, -1, -1, -1}, Op::Pop, {0, -1, -1, -1, -1}},  // slot 0 stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.before) << (c.op == Op::Pop ? " pop" : " push 5"));
    plan = {};
    // With the default plan entry 5 would hold no object, and a successful push could not be seen
    // in Shown().
    plan.emptyScreens = {};  // 5 is a real screen here
    Load();
    menu().ChooseScene(c.before[0], c.before[1], c.before[2], c.before[3], c.before[4]);
    const std::vector<int> shownBefore = Shown();
    if (c.op == Op::Pop) {
      menu().GoToBackScene();
    } else {
      menu().ChooseSceneMultiple(5);
    }
    EXPECT_EQ(M_Menu::Slots(), c.after);
    std::vector<int> expected;
    for (int s : c.after)
      if (s != -1) expected.push_back(s);
    // The slots are in display order but Shown() is in index order: {0, 4, 6, 5} has to be
    // compared as {0, 4, 5, 6}.
    std::sort(expected.begin(), expected.end());
    // Where the operation is expected to do nothing, the screens are compared with what was in
    // view before it, so that a refused push or pop can't disturb them either.
    if (c.after == c.before) {
      EXPECT_EQ(Shown(), shownBefore);
    } else {
      EXPECT_EQ(Shown(), expected);
    }
  }
}

TEST_F(MenuScene, TheSlotsStartEmptyAndOutliveAReloadOfTheScene) {
  Load();
  EXPECT_EQ(M_Menu::Slots(), (Slots{-1, -1, -1, -1, -1}));
  menu().ChooseScene(0, 4, 6, -1, -1);
  // Unlike Load(), this keeps the harness and only builds the scene again. The static slots
  // therefore still say {0, 4, 6}, while the new screens all start hidden because shownAtStart is
  // empty.
  Reload();
  EXPECT_EQ(M_Menu::Slots(), (Slots{0, 4, 6, -1, -1}));
  EXPECT_EQ(Shown(), std::vector<int>{}) << "the new scene's screens are as it built them";
}

TEST_F(MenuScene, ScreenDurationCountsFromTheLastChoice) {
  Load();
  game->Step(12);
  // The expected values take a step as 1/120 of a second, so 12 steps make 0.1. The sum of frame
  // times is compared with a tolerance, but the reset to zero below must be exact.
  EXPECT_NEAR(menu().ScreenDuration, 12.0 / 120.0, 1e-5);
  menu().ChooseScene(1, -1, -1, -1, -1);
  EXPECT_EQ(menu().ScreenDuration, 0.0f);
  game->Step(6);
  EXPECT_NEAR(menu().ScreenDuration, 6.0 / 120.0, 1e-5);
}

TEST_F(MenuScene, DevelopmentObjectsAreShownOnlyInDevelopmentMode) {
  for (const bool development : {false, true}) {
    SCOPED_TRACE(development);
    plan.developmentMode = development;
    Load();
    // The objects are created active and stay so until the first frame, whatever the mode; it
    // takes the step below to hide them when development mode is off.
    for (const Ref<GameObject>& g : developmentObjects) EXPECT_TRUE(g->activeSelf()) << "not before start";
    game->Step(1);
    for (const Ref<GameObject>& g : developmentObjects) EXPECT_EQ(g->activeSelf(), development);
  }
}

TEST_F(MenuScene, TheBackKeyDoesNotNavigate) {
  Load();
  // Four filled slots in an unbroken run are a state that GoToBackScene() would change, to {0, 4,
  // 6}, so a back key wired to it would show up in the checks.
  menu().ChooseScene(0, 4, 6, 7, -1);
  Input::state().PressBack();
  game->Step(2);
  EXPECT_EQ(M_Menu::Slots(), (Slots{0, 4, 6, 7, -1}));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 4, 6, 7}));
}

TEST_F(MenuScene, ButtonClickRunsATwoSecondWaitAndChangesNothing) {
  Load();
  menu().ChooseScene(0, 4, 6, -1, -1);
  menu().ButtonClick(&screen(0));
  // Goes just past the two seconds, so that anything done at the end of the wait would have
  // happened before the checks.
  game->AdvanceSeconds(2.1);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 4, 6}));
  EXPECT_TRUE(game->openedLinks().empty());
}

TEST_F(MenuScene, TheRateButtonOpensTheStorePageOfThisGame) {
  Load();
  menu().RateButtonClick();
  // Changed after the first click and without a reload, so the second link shows that both fields
  // are read at the time of the click. The harness keeps the links in order, which lets one
  // comparison cover the two.
  menu().storeHost = "store.example.org";
  menu().applicationId = "org.example.chain";
  menu().RateButtonClick();
  EXPECT_EQ(game->openedLinks(),
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.swaystack.game",
                                      "https://store.example.org/store/apps/details?id=org.example.chain"}));
}

TEST_F(MenuScene, TheSupportMailCarriesTheDeviceIdInItsEncodedBody) {
  test_support::TemporaryFolder folder;
  const std::string id = "0f1e2d3c-4b5a-4978-8a6b-5c4d3e2f1a0b";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load() starts a game on that folder.
  std::ofstream(folder.File("device-id")) << id;
  AssemblySettings settings = AssemblySettings::Headless();
  settings.dataFolderPath = folder.path();
  Load(settings);
  menu().SendMailClick();
  EXPECT_EQ(game->openedLinks(),
            std::vector<std::string>{
                "mailto:support@swaystack.game?subject=&body=User%20ID%20%3A%200f1e2d3c-4b5a-4978-8a6b-5c4d3e2f1a0b"
                "%0A%0A%0A%20Type%20your%20message%20here%3A%20"});
}

// A support address with a space never reaches the platform: the opener
// refuses it with its own line.
TEST_F(MenuScene, ABadSupportAddressIsRefusedByTheOpener) {
  Load();
  menu().supportAddress = "help desk@swaystack.game";
  game->log().Clear();
  menu().SendMailClick();
  EXPECT_TRUE(game->openedLinks().empty());
  // Pins the number of lines but not their wording; the text is printed only if the check fails.
  EXPECT_EQ(game->logLines().size(), 1u) << testing::PrintToString(game->logLines());
}

TEST(MyEscapeURL, KeepsTheUnreservedCharactersAndEncodesEveryOtherByte) {
  struct Case {
    std::string in;
    std::string out;
  };
  // In "User ID : 7\n" each space becomes %20, the colon %3A and the newline %0A, with the hex
  // digits in upper case. The string with a zero byte is given its length, 3, because building it
  // from the bare literal would stop at the zero and leave just "a".
  const std::vector<Case> cases{
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"User ID : 7\n", "User%20ID%20%3A%207%0A"},
      {"&=?#/+%@", "%26%3D%3F%23%2F%2B%25%40"},
      {"\xC3\xA9\xE2\x82\xAC", "%C3%A9%E2%82%AC"},  // é €: each UTF-8 byte
      {std::string("a\0b", 3), "a%00b"},
      {"attach=x", "attach%3Dx"},  // a field name cannot be smuggled into the query
  };
  for (const Case& c : cases) EXPECT_EQ(M_Menu::MyEscapeURL(c.in), c.out) << testing::PrintToString(c.in);
}

}  // namespace
}  // namespace menus_test
