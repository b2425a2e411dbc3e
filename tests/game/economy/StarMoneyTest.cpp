// Stars and money: the bounded, counted money total, the award for a
// completed level's stars, the complete screen's star fill and closing line,
// and the fail screen's line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/game/economy/EconomyScene.h"

namespace game::test {
namespace {

// Drives the money total, its label, the star fill and the end-of-level lines through a freshly
// built EconomyScene. The money tests set kTotalMoney or the plan before the scene starts, write
// through the star component, then advance game time. A write changes the stored total at once
// while the label trails it for a second, so store, label and tween are checked separately. The
// fill tests go through StarFillTest, which measures time from the FillStars call. Several tests
// run a table of cases, with a new scene for each row.
struct MoneyWrite {
  int stored;
  int written;
  int expectStored;
  bool counts;  // the label moves
};

TEST(MoneyTest, AWriteIsBoundedAboveOnlyAndCountsOnlyWhenTheTotalChanges) {
  const MoneyWrite cases[] = {
      {0, 500, 500, true},
      {0, 150000, 100000, true},          // cut to the bound
      {100000, 200000, 100000, false},    // already at the bound: stored again, no count
      {300, 300, 300, false},             // the same value: no count
      {500, -20, -20, true},              // no lower bound
      {100000, 100000, 100000, false},
  };
  for (const MoneyWrite& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", written " + std::to_string(c.written));
    EconomyScene scene;
    // Set before Start so that the label opens on this value. The rows' stored values all lie
    // within the bound, so creation has nothing to lower and starts no count of its own.
    kTotalMoney.Set(c.stored);
    scene.Start();
    ASSERT_EQ(scene.money(), std::to_string(c.stored));
    scene.star().SetTotalMoney(c.written);
    EXPECT_EQ(kTotalMoney.Get(), c.expectStored);
    EXPECT_EQ(scene.star().TotalMoney(), c.expectStored);
    EXPECT_EQ(scene.star().moneyTween.IsActive(), c.counts);
    // Half a second is the middle of the count, where the label must show neither end: 0 to 500
    // may read neither "0" nor "500". A row that does not count still shows its old text.
    scene.game.AdvanceSeconds(0.5);
    if (c.counts) {
      EXPECT_NE(scene.money(), std::to_string(c.stored));
      EXPECT_NE(scene.money(), std::to_string(c.expectStored));
    } else {
      EXPECT_EQ(scene.money(), std::to_string(c.stored));
    }
    scene.game.AdvanceSeconds(0.5);
    EXPECT_EQ(scene.money(), std::to_string(c.expectStored));
  }
}

TEST(MoneyTest, TheLabelCountsUpOverOneSecondWithoutGoingBack) {
  EconomyScene scene;
  scene.Start();
  scene.star().SetTotalMoney(600);
  // Starting from 0, the total before the write, makes a first frame that dips below zero fail as
  // well.
  int last = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    scene.game.Step(1);
    const int shown = std::stoi(scene.money());
    EXPECT_GE(shown, last) << "frame " << frame;
    if (frame <= 100) {  // the default ease comes in slowly: its last frames round to the end
      EXPECT_LT(shown, 600) << "frame " << frame;
    }
    last = shown;
  }
  EXPECT_EQ(scene.money(), "600");
  EXPECT_FALSE(scene.star().moneyTween.IsActive());
}

TEST(MoneyTest, ASecondWriteDuringACountJumpsToTheFirstTargetAndCountsFromThere) {
  EconomyScene scene;
  scene.Start();
  scene.star().SetTotalMoney(50);
  scene.game.AdvanceSeconds(0.25);
  ASSERT_LT(std::stoi(scene.money()), 50);
  scene.star().SetTotalMoney(80);
  // After the second write targetMoney reads 50, the end of the interrupted count, and not 80. The
  // new count starts there, so the label skips whatever lay between its reading at a quarter
  // second and 50.
  EXPECT_EQ(scene.star().targetMoney, 50);
  scene.game.Step(1);
  const int first = std::stoi(scene.money());
  EXPECT_GE(first, 50);
  EXPECT_LT(first, 80);
  scene.game.AdvanceSeconds(1.0);
  EXPECT_EQ(scene.money(), "80");
  EXPECT_EQ(kTotalMoney.Get(), 80);
}

TEST(MoneyTest, ATotalStoredAboveTheBoundIsLoweredOnCreationAndCountedDown) {
  EconomyScene scene;
  kTotalMoney.Set(250000);
  scene.Build();
  // The store is already lowered when creation returns, while the label still shows 250000. The
  // whole count down therefore lies ahead and can be sampled at its middle.
  EXPECT_EQ(kTotalMoney.Get(), 100000);
  EXPECT_EQ(scene.money(), "250000");
  scene.game.AdvanceSeconds(0.5);
  const int midway = std::stoi(scene.money());
  EXPECT_LT(midway, 250000);
  EXPECT_GT(midway, 100000);
  scene.game.AdvanceSeconds(0.5);
  EXPECT_EQ(scene.money(), "100000");
}

TEST(MoneyTest, WithoutALabelTheTotalIsStoredAndNothingCounts) {
  EconomyScene scene;
  scene.plan.moneyLabel = false;
  scene.Start();
  scene.star().SetTotalMoney(700);
  EXPECT_EQ(kTotalMoney.Get(), 700);
  EXPECT_FALSE(scene.star().moneyTween.IsActive());
}

struct Award {
  int stars;
  // Indexed by star count, so entry 0 is the award for no stars and covering 3 stars takes four
  // entries: {10, 20, 30, 40} pays 30 for 2 stars.
  std::vector<int> starToMoney;
  int added;
};

TEST(MoneyTest, CollectMoneyAddsTheAwardForTheStarCount) {
  const Award cases[] = {
      {0, {10, 20, 30, 40}, 10},
      {2, {10, 20, 30, 40}, 30},
      {3, {10, 20, 30}, 30},      // beyond the table: its last entry
      {5, {10, 20, 30, 40}, 40},
      {-1, {10, 20, 30, 40}, 10},  // a negative count reads as 0
      {1, {}, 0},                  // no table: nothing added
  };
  for (const Award& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars, " + std::to_string(c.starToMoney.size()) + " entries");
    EconomyScene scene;
    scene.plan.starToMoney = c.starToMoney;
    kTotalMoney.Set(1000);
    scene.Start();
    scene.star().currentLevelStarCount = c.stars;
    scene.star().CollectMoney();
    EXPECT_EQ(kTotalMoney.Get(), 1000 + c.added);
    // Only an empty table is reported with this line; a count outside the table is brought to the
    // nearest entry without it.
    EXPECT_EQ(scene.Logged("M_Star: starToMoney is empty; the stars earn no money"), c.starToMoney.empty());
  }
}

TEST(MoneyTest, AnAwardNearTheBoundStopsAtIt) {
  EconomyScene scene;
  // One star picks the second entry. Added to 99990 it exceeds what an int holds, and a sum
  // wrapped to a negative would be stored as it is, since writes have no lower bound.
  scene.plan.starToMoney = {0, 2147483647};
  kTotalMoney.Set(99990);
  scene.Start();
  scene.star().currentLevelStarCount = 1;
  scene.star().CollectMoney();
  EXPECT_EQ(kTotalMoney.Get(), 100000);
}

// --- the star fill ---

class StarFillTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.Start(); }
  // Seconds since FillStars, to the frame.
  void Until(double seconds) { scene.game.AdvanceSeconds(seconds - (scene.game.time() - start)); }
  void Fill(int stars) {
    scene.star().currentLevelStarCount = stars;
    // The images are made full first, so that reading 0 afterwards proves FillStars emptied them.
    for (int i = 0; i < 3; ++i) scene.starImage(i).SetFillAmount(1.0f);
    start = scene.game.time();
    scene.star().FillStars();
  }
  float FillOf(int i) { return scene.starImage(i).fillAmount(); }
  float ScaleOf(int i) { return scene.starImage(i).transform().localScale().x; }

  EconomyScene scene;
  // Game time of the FillStars call. Until advances only by what is left to its target, so targets
  // within one test must rise: after Until(0.48), Until(0.75) advances 0.27 s.
  double start = 0.0;
};

TEST_F(StarFillTest, StarIStartsFillingAtHalfASecondPlusSixTenthsPerStarAndTakesHalfASecond) {
  Fill(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FillOf(i), 0.0f) << "reset at once";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("star " + std::to_string(i));
    // Star 0 fills from 0.5 to 1.0 s, star 1 from 1.1 to 1.6 s and star 2 from 1.7 to 2.2 s, so
    // one is full before the next begins. The 0.02 s margins keep the checks off the frames where
    // a fill starts or ends.
    const double begins = 0.5 + 0.6 * i;
    Until(begins - 0.02);
    EXPECT_EQ(FillOf(i), 0.0f);
    Until(begins + 0.25);
    EXPECT_NEAR(FillOf(i), 0.5f, 0.03f);  // linear
    if (i + 1 < 3) {
      EXPECT_EQ(FillOf(i + 1), 0.0f);
    }
    Until(begins + 0.5 + 0.02);
    EXPECT_EQ(FillOf(i), 1.0f);
  }
}

TEST_F(StarFillTest, EachStarPulsesAfterItsDelayAndComesBackToItsSize) {
  Fill(1);
  // The pulse runs from 0.9375 to 1.1875 s with its peak at 1.0625 s, so it begins shortly before
  // the star's fill ends at 1.0 s.
  Until(0.5 + 0.4375 - 0.02);
  EXPECT_FLOAT_EQ(ScaleOf(0), 1.0f);
  Until(0.5 + 0.4375 + 0.125);  // the pulse's middle: the curve's peak
  EXPECT_NEAR(ScaleOf(0), 1.25f, 0.02f);
  Until(0.5 + 0.4375 + 0.25 + 0.02);
  EXPECT_NEAR(ScaleOf(0), 1.0f, 1e-4f);
}

TEST_F(StarFillTest, NoStarsFillsNothingAndShowsTheFirstLine) {
  Fill(0);
  // Later than 2.2 s, when a third star would be full, so a star filled by mistake would show.
  Until(2.5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FillOf(i), 0.0f);
  EXPECT_EQ(scene.levelEndText->text(), "Oops");
}

TEST_F(StarFillTest, TheCountIsReadAgainBeforeEachStar) {
  Fill(1);
  Until(0.8);
  // At 0.8 s star 0 is half way and star 1's turn at 1.1 s is still to come, so the raised count
  // reaches it and it is full by 1.6 s.
  scene.star().currentLevelStarCount = 2;
  Until(1.7);
  EXPECT_EQ(FillOf(1), 1.0f);
  EXPECT_EQ(FillOf(2), 0.0f);
}

struct Closing {
  int stars;
  std::vector<std::string> texts;
  std::string shown;
};

TEST(StarLineTest, TheClosingLineIsTheStarCountsEntryOrTheNearestThereIs) {
  const Closing cases[] = {
      {0, {"a", "b", "c", "d"}, "a"},
      {2, {"a", "b", "c", "d"}, "c"},
      {3, {"a", "b", "c"}, "c"},   // no entry for 3: the last
      {5, {"a", "b", "c", "d"}, "d"},
      {-2, {"a", "b", "c", "d"}, "a"},
      {1, {}, ""},
  };
  for (const Closing& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars, " + std::to_string(c.texts.size()) + " lines");
    EconomyScene scene;
    scene.plan.levelEndTexts = c.texts;
    scene.Start();
    // A text that no row expects: with an empty list the line must be cleared, not left alone.
    scene.levelEndText->SetText("before");
    scene.star().currentLevelStarCount = c.stars;
    scene.star().FillStars();
    EXPECT_EQ(scene.levelEndText->text(), c.shown);
    scene.game.AdvanceSeconds(2.5);  // a negative or large count fills only the stars there are
  }
}

TEST(HumiliationTest, TheLineIsDrawnFromTheListAndEveryEntryComesUp) {
  EconomyScene scene;
  scene.Start();
  std::set<std::string> seen;
  const std::set<std::string> all(scene.plan.humiliationTexts.begin(), scene.plan.humiliationTexts.end());
  // With even draws from ten entries, the chance that 300 draws miss a given one is 0.9 to the
  // power 300, practically nil. Comparing the sets also catches a line that is not in the list.
  for (int i = 0; i < 300; ++i) seen.insert(scene.star().GetRandomHumiliationText());
  EXPECT_EQ(seen, all);
}

TEST(HumiliationTest, OneEntryIsAlwaysTheLineAndNoEntryGivesTheEmptyText) {
  const std::vector<std::vector<std::string>> lists{{"Only"}, {}};
  for (const std::vector<std::string>& list : lists) {
    EconomyScene scene;
    scene.plan.humiliationTexts = list;
    scene.Start();
    const std::string expected = list.empty() ? std::string() : list.front();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(scene.star().GetRandomHumiliationText(), expected);
  }
}

}  // namespace
}  // namespace game::test
