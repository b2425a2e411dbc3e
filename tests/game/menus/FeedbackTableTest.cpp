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
  float volume = 1.0f;
  CueTake take = CueTake::First;
  HapticKind haptic = HapticKind::None;
  float shake = 0.0f;
  FeedbackLook look = FeedbackLook::None;
  bool operator==(const Given&) const = default;
};

Given Of(const GameEvent& event) {
  const FeedbackRule* rule = Feedback::For(event);
  if (!rule) return {};
  return {std::string(rule->cue), rule->volume, rule->take, rule->haptic, rule->shake, rule->look};
}

void PrintTo(const Given& g, std::ostream* os) {
  *os << "cue '" << g.cue << "' at " << g.volume << " take " << static_cast<int>(g.take) << ", haptic "
      << static_cast<int>(g.haptic) << ", shake " << g.shake << ", look " << static_cast<int>(g.look);
}

// The player's chain: a pop, a heavy impact and "+N" for a gain (only the
// impact when the chain is at its limit); a cut in varied takes with a
// medium impact and a shake for a loss; a bullet's hit knocks, buzzes heavy
// and shakes, and its cut then only snips and shakes; the stairs' links go
// quietly, each step ringing its own note with a light tick; a star sparkles
// with a light tick, the gong rings with a heavy one and a small shake.
TEST(FeedbackTable, ThePlayersChainIsHeardFeltAndSeen) {
  using Take = CueTake;
  using Look = FeedbackLook;
  struct Case {
    const char* what;
    GameEvent event;
    Given given;
  };
  const Case cases[] = {
      {"a pick-up", Gained(Owner::Player_1, Cause::Pickup, 1), {"pop", 1.0f, Take::First, HapticKind::Heavy, 0.0f, Look::CountUp}},
      {"the gong", Gained(Owner::Player_1, Cause::Gong, 1), {"pop", 1.0f, Take::First, HapticKind::Heavy, 0.0f, Look::CountUp}},
      {"a pick-up at the limit", Gained(Owner::Player_1, Cause::Pickup, 0), {"", 1.0f, Take::First, HapticKind::Heavy}},
      {"a blocker", Lost(Owner::Player_1, Cause::Blocker), {"cut", 1.0f, Take::Varied, HapticKind::Medium, 0.35f}},
      {"a bullet", Lost(Owner::Player_1, Cause::Bullet), {"cut", 1.0f, Take::Varied, HapticKind::None, 0.25f}},
      {"no named cause", Lost(Owner::Player_1, Cause::None), {"cut", 1.0f, Take::Varied, HapticKind::Medium, 0.35f}},
      {"a stair", Lost(Owner::Player_1, Cause::Stair), {}},
      {"a star", StarTaken{Owner::Player_1, 1}, {"star", 1.0f, Take::First, HapticKind::Light, 0.0f, Look::StarPop}},
      {"a stair step", StairStepped{Owner::Player_1, 4, 2}, {"step", 0.8f, Take::Climbing, HapticKind::Light}},
      {"the gong struck", GongStruck{Owner::Player_1, 3, 5}, {"gong", 1.0f, Take::First, HapticKind::Heavy, 0.2f}},
      {"a bullet's hit", BulletHit{Owner::Player_1, 3}, {"hit", 1.0f, Take::First, HapticKind::Heavy, 0.2f}},
      {"a shot", BulletFired{}, {"shot", 0.5f}},
      {"completed", LevelEnded{true, 3}, {"chime"}},
      {"failed", LevelEnded{false, 0}, {"fail", 1.0f, Take::First, HapticKind::None, 0.6f}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(c.event), c.given) << c.what;
  // Only the shot fades with distance: it is the one cue that comes from
  // anywhere along the road, whoever is near.
  for (const FeedbackRule& rule : Feedback::Table()) {
    EXPECT_EQ(rule.reach > 0.0f, rule.moment == FeedbackRule::Moment::BulletFired) << rule.cue;
  }
}

// The enemy's cuts are heard, lower and at half the volume, whatever cut it
// but a stair; nothing of the enemy's chain is ever felt.
TEST(FeedbackTable, TheEnemysCutsAreHeardQuieterAndNothingOfItIsFelt) {
  for (Cause cause : kCauses) {
    SCOPED_TRACE(std::string(CauseName(cause)));
    const Given lost = Of(Lost(Owner::Player_2, cause));
    if (cause == Cause::Stair) {
      EXPECT_EQ(lost, (Given{}));
    } else {
      EXPECT_EQ(lost, (Given{"enemy_cut", 0.5f}));
    }
    for (long long count : {1LL, 0LL}) {
      EXPECT_EQ(Of(Gained(Owner::Player_2, cause, count)), (Given{})) << count;
    }
  }
  EXPECT_EQ(Of(StarTaken{Owner::Player_2, 1}), (Given{}));
  EXPECT_EQ(Of(StairStepped{Owner::Player_2, 1, 1}), (Given{}));
  EXPECT_EQ(Of(BulletHit{Owner::Player_2, 1}), (Given{})) << "its cut tells it";
  EXPECT_EQ(Of(GongStruck{Owner::Player_2, 1, 3}), (Given{"gong", 0.4f})) << "heard from afar";
}

// A chain of no one (a falling piece) is felt, never heard.
TEST(FeedbackTable, AChainOfNoOneIsFeltAndNotHeard) {
  EXPECT_EQ(Of(Gained(Owner::None, Cause::Pickup, 1)), (Given{"", 1.0f, CueTake::First, HapticKind::Heavy}));
  EXPECT_EQ(Of(Gained(Owner::None, Cause::Pickup, 0)), (Given{"", 1.0f, CueTake::First, HapticKind::Heavy}));
  EXPECT_EQ(Of(Lost(Owner::None, Cause::Blocker)), (Given{"", 1.0f, CueTake::First, HapticKind::Medium}));
}

TEST(FeedbackTable, EventsWithoutAMomentGiveNothing) {
  for (const GameEvent& e : {GameEvent(LevelCreated{0, "A"}), GameEvent(ProgressionEntered{Level::Progression::LevelEnd}),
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
  for (Owner owner : {Owner::Player_1, Owner::Player_2}) {
    SCOPED_TRACE(static_cast<int>(owner));
    EXPECT_NE(Feedback::For(StarTaken{owner, 1}), nullptr);
    EXPECT_NE(Feedback::For(StairStepped{owner, 1, 1}), nullptr);
    EXPECT_NE(Feedback::For(GongStruck{owner, 1, 1}), nullptr);
    EXPECT_NE(Feedback::For(BulletHit{owner, 1}), nullptr);
  }
  EXPECT_NE(Feedback::For(BulletFired{}), nullptr);
  for (Moment moment : {Moment::Completed, Moment::Failed}) {
    EXPECT_TRUE(std::any_of(Feedback::Table().begin(), Feedback::Table().end(),
                            [moment](const FeedbackRule& r) { return r.moment == moment; }));
  }
  const auto names = SoundCues::Names();
  for (const FeedbackRule& rule : Feedback::Table()) {
    SCOPED_TRACE(std::string(rule.cue));
    if (!rule.cue.empty()) {
      EXPECT_NE(std::find(names.begin(), names.end(), rule.cue), names.end());
    }
    EXPECT_GT(rule.volume, 0.0f);
    EXPECT_LE(rule.volume, 1.0f);
    EXPECT_GE(rule.shake, 0.0f);
    EXPECT_LE(rule.shake, 1.0f);
    // A varied cue has takes to vary among; a climbing one has its notes.
    const std::size_t takes = rule.cue.empty() ? 0 : SoundCues::Takes(rule.cue).size();
    if (rule.take == CueTake::Varied) {
      EXPECT_GE(takes, 3u);
    }
    if (rule.take == CueTake::Climbing) {
      EXPECT_GE(takes, 10u);
    }
    if (rule.owner != Owner::Player_1) {
      EXPECT_EQ(rule.shake > 0.0f, rule.moment == Moment::Failed) << "only the player's own moments shake the view";
      EXPECT_EQ(rule.look, FeedbackLook::None);
    }
    if (rule.owner == Owner::Player_2) {
      EXPECT_EQ(rule.haptic, HapticKind::None) << "the enemy never buzzes";
    }
  }
}

}  // namespace
}  // namespace game
