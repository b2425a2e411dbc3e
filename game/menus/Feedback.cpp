#include "game/menus/Feedback.h"

#include <array>

namespace game {

namespace {

using Moment = FeedbackRule::Moment;
constexpr std::optional<Cause> kAnyCause;

// Tried in order; the first row that fits wins. The player's chain is heard
// and felt. The enemy's is only heard, and only when it is cut, lower and
// quieter than the player's own cut: the phone in the player's hand buzzes
// for the player's chain alone. A chain of no one (a cut-off piece that
// falls through a pick-up) is felt, not heard, as it always was: it cannot
// tell whose it was. The stairs at the road's end take links quietly: they
// count the score, they are no hit. A level's end has its cue here; its
// success and error notifications belong to M_Game's completion and failure
// routines, which give them however the routine was started.
constexpr std::array kRules{
    FeedbackRule{Moment::Grew, Owner::Player_1, kAnyCause, "pop", 1.0f, HapticKind::Heavy},
    FeedbackRule{Moment::GrewNothing, Owner::Player_1, kAnyCause, "", 1.0f, HapticKind::Heavy},
    FeedbackRule{Moment::Lost, Owner::Player_1, Cause::Stair, "", 1.0f, HapticKind::Medium},
    FeedbackRule{Moment::Lost, Owner::Player_1, kAnyCause, "cut", 1.0f, HapticKind::Medium},

    FeedbackRule{Moment::Grew, Owner::Player_2, kAnyCause, "", 1.0f, HapticKind::None},
    FeedbackRule{Moment::GrewNothing, Owner::Player_2, kAnyCause, "", 1.0f, HapticKind::None},
    FeedbackRule{Moment::Lost, Owner::Player_2, Cause::Stair, "", 1.0f, HapticKind::None},
    FeedbackRule{Moment::Lost, Owner::Player_2, kAnyCause, "enemy_cut", 0.5f, HapticKind::None},

    FeedbackRule{Moment::Grew, Owner::None, kAnyCause, "", 1.0f, HapticKind::Heavy},
    FeedbackRule{Moment::GrewNothing, Owner::None, kAnyCause, "", 1.0f, HapticKind::Heavy},
    FeedbackRule{Moment::Lost, Owner::None, kAnyCause, "", 1.0f, HapticKind::Medium},

    FeedbackRule{Moment::Completed, Owner::None, kAnyCause, "chime", 1.0f, HapticKind::None},
    FeedbackRule{Moment::Failed, Owner::None, kAnyCause, "fail", 1.0f, HapticKind::None},
};

std::optional<Cause> CauseOf(const GameEvent& event) {
  if (const auto* gained = std::get_if<LinksGained>(&event)) return gained->cause;
  if (const auto* lost = std::get_if<LinksLost>(&event)) return lost->cause;
  return std::nullopt;
}

}  // namespace

std::span<const FeedbackRule> Feedback::Table() { return kRules; }

std::optional<Moment> Feedback::MomentOf(const GameEvent& event) {
  if (const auto* gained = std::get_if<LinksGained>(&event)) return gained->count > 0 ? Moment::Grew : Moment::GrewNothing;
  if (std::holds_alternative<LinksLost>(event)) return Moment::Lost;
  if (const auto* ended = std::get_if<LevelEnded>(&event)) return ended->completed ? Moment::Completed : Moment::Failed;
  return std::nullopt;
}

const FeedbackRule* Feedback::For(const GameEvent& event) {
  const std::optional<Moment> moment = MomentOf(event);
  if (!moment) return nullptr;
  const Owner owner = GameEvents::OwnerOf(event);
  const std::optional<Cause> cause = CauseOf(event);
  for (const FeedbackRule& rule : kRules) {
    if (rule.moment != *moment || rule.owner != owner) continue;
    if (rule.cause && rule.cause != cause) continue;
    return &rule;
  }
  return nullptr;
}

}  // namespace game
