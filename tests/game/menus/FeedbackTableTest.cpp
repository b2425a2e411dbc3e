// The feedback table: what the player hears and feels of each chain's gains
// and losses, by cause, and of a level's end; the enemy's chain never buzzes
// the player's phone.
#include "game/menus/Feedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/menus/SoundCues.h"

namespace game {
namespace {

constexpr Cause kCauses[] = {Cause::None, Cause::Stair, Cause::Blocker, Cause::Bullet, Cause::Pickup, Cause::Gong};

LinksGained Gained(Owner owner, Cause cause, long long count) {
  LinksGained e;
  e.owner = owner, e.cause = cause, e.link = 5, e.count = count, e.size = 6;
  return e;
}

LinksLost Lost(Owner owner, Cause cause) {
  LinksLost e;
  e.owner = owner, e.cause = cause, e.link = 2, e.count = 3, e.size = 4;
  return e;
}

struct Given {
  std::string cue;
  float volume;
  HapticKind haptic;
  bool operator==(const Given&) const = default;
};

Given Of(const GameEvent& event) {
  const FeedbackRule* rule = Feedback::For(event);
  if (!rule) return {"", 1.0f, HapticKind::None};
  return {std::string(rule->cue), rule->volume, rule->haptic};
}

void PrintTo(const Given& g, std::ostream* os) {
  *os << "cue '" << g.cue << "' at " << g.volume << ", haptic " << static_cast<int>(g.haptic);
}

// The player's chain as it always was: a pop and a heavy impact for a gain
// (only the impact when the chain is at its limit), a cut and a medium
// impact for a loss, only the impact for a stair step.
TEST(FeedbackTable, ThePlayersChainIsHeardAndFeltAsBefore) {
  struct Case {
    const char* what;
    GameEvent event;
    Given given;
  };
  const Case cases[] = {
      {"a pick-up", Gained(Owner::Player_1, Cause::Pickup, 1), {"pop", 1.0f, HapticKind::Heavy}},
      {"the gong", Gained(Owner::Player_1, Cause::Gong, 1), {"pop", 1.0f, HapticKind::Heavy}},
      {"a pick-up at the limit", Gained(Owner::Player_1, Cause::Pickup, 0), {"", 1.0f, HapticKind::Heavy}},
      {"a blocker", Lost(Owner::Player_1, Cause::Blocker), {"cut", 1.0f, HapticKind::Medium}},
      {"a bullet", Lost(Owner::Player_1, Cause::Bullet), {"cut", 1.0f, HapticKind::Medium}},
      {"no named cause", Lost(Owner::Player_1, Cause::None), {"cut", 1.0f, HapticKind::Medium}},
      {"a stair", Lost(Owner::Player_1, Cause::Stair), {"", 1.0f, HapticKind::Medium}},
      {"completed", LevelEnded{true, 3}, {"chime", 1.0f, HapticKind::None}},
      {"failed", LevelEnded{false, 0}, {"fail", 1.0f, HapticKind::None}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.event), c.given) << c.what;
}

// The enemy's cuts are heard, lower and at half the volume, whatever cut it
// but a stair; nothing of the enemy's chain is ever felt.
TEST(FeedbackTable, TheEnemysCutsAreHeardQuieterAndNothingOfItIsFelt) {
  for (Cause cause : kCauses) {
    SCOPED_TRACE(std::string(CauseName(cause)));
    const Given lost = Of(Lost(Owner::Player_2, cause));
    if (cause == Cause::Stair) {
      EXPECT_EQ(lost, (Given{"", 1.0f, HapticKind::None}));
    } else {
      EXPECT_EQ(lost, (Given{"enemy_cut", 0.5f, HapticKind::None}));
    }
    for (long long count : {1LL, 0LL}) {
      EXPECT_EQ(Of(Gained(Owner::Player_2, cause, count)), (Given{"", 1.0f, HapticKind::None})) << count;
    }
  }
}

// A chain of no one (a falling piece) is felt, never heard.
TEST(FeedbackTable, AChainOfNoOneIsFeltAndNotHeard) {
  EXPECT_EQ(Of(Gained(Owner::None, Cause::Pickup, 1)), (Given{"", 1.0f, HapticKind::Heavy}));
  EXPECT_EQ(Of(Gained(Owner::None, Cause::Pickup, 0)), (Given{"", 1.0f, HapticKind::Heavy}));
  EXPECT_EQ(Of(Lost(Owner::None, Cause::Blocker)), (Given{"", 1.0f, HapticKind::Medium}));
}

TEST(FeedbackTable, EventsWithoutAMomentGiveNothing) {
  for (const GameEvent& e : {GameEvent(LevelCreated{0, "A"}), GameEvent(ProgressionEntered{Level::Progression::LevelEnd}),
                             GameEvent(StarTaken{Owner::Player_1, 1}), GameEvent(GongStruck{Owner::Player_1, 3, 5}),
                             GameEvent(FinishReached{Owner::Player_1})}) {
    EXPECT_FALSE(Feedback::MomentOf(e)) << GameEvents::TypeOf(e);
    EXPECT_EQ(Feedback::For(e), nullptr) << GameEvents::TypeOf(e);
  }
}

// Every moment of every chain has its row, so nothing is left to chance;
// every cue is one the game makes and every volume is in range.
TEST(FeedbackTable, EveryChainsEveryMomentHasARowWithAKnownCue) {
  using Moment = FeedbackRule::Moment;
  for (Owner owner : {Owner::Player_1, Owner::Player_2, Owner::None}) {
    for (Cause cause : kCauses) {
      SCOPED_TRACE(testing::Message() << "owner " << static_cast<int>(owner) << ", cause '" << CauseName(cause) << "'");
      EXPECT_NE(Feedback::For(Gained(owner, cause, 1)), nullptr);
      EXPECT_NE(Feedback::For(Gained(owner, cause, 0)), nullptr);
      EXPECT_NE(Feedback::For(Lost(owner, cause)), nullptr);
    }
  }
  for (Moment moment : {Moment::Completed, Moment::Failed}) {
    EXPECT_TRUE(std::any_of(Feedback::Table().begin(), Feedback::Table().end(),
                            [moment](const FeedbackRule& r) { return r.moment == moment; }));
  }
  const auto names = SoundCues::Names();
  for (const FeedbackRule& rule : Feedback::Table()) {
    if (!rule.cue.empty()) {
      EXPECT_NE(std::find(names.begin(), names.end(), rule.cue), names.end()) << rule.cue;
    }
    EXPECT_GT(rule.volume, 0.0f);
    EXPECT_LE(rule.volume, 1.0f);
    if (rule.owner == Owner::Player_2) {
      EXPECT_EQ(rule.haptic, HapticKind::None) << "the enemy never buzzes";
    }
  }
}

}  // namespace
}  // namespace game
