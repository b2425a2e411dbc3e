#include "game/menus/Feedback.h"

#include <array>

namespace game {

namespace {

using Moment = FeedbackRule::Moment;
using Look = FeedbackLook;
using Take = CueTake;
using Haptic = HapticKind;
constexpr Owner kPlayer = Owner::Player_1;
constexpr Owner kEnemy = Owner::Player_2;
constexpr Owner kNoOne = Owner::None;

// Tried in order; the first row that fits wins.
//
// The player's chain is heard, felt and seen: every gain pops and counts up
// at the chain's top, every cut snaps in one of four takes with a shake, and
// a bullet's hit knocks before the cut (the hit buzzes, so its cut does not
// buzz again in the same frame). The stairs count the score: each step rings
// a note a scale degree above the last and ticks lightly, and the links they
// take go quietly, no hit.
//
// The enemy's chain is only heard, and only when it is cut, lower and
// quieter than the player's own cut; its gong is heard from afar. The phone
// in the player's hand buzzes and the camera shakes for the player's chain
// alone.
//
// A chain of no one (a cut-off piece that falls through a pick-up) is felt,
// not heard, as it always was: it cannot tell whose it was. A thrower's shot
// is heard near the camera only.
//
// A level's end has its cue here, and the failure its shake; the success
// and error notifications belong to M_Game's completion and failure
// routines, which give them however the routine was started.
constexpr std::array kRules{
    FeedbackRule{.moment = Moment::Grew, .owner = kPlayer, .cue = "pop", .haptic = Haptic::Heavy, .look = Look::CountUp},
    FeedbackRule{.moment = Moment::GrewNothing, .owner = kPlayer, .haptic = Haptic::Heavy},
    FeedbackRule{.moment = Moment::Lost, .owner = kPlayer, .cause = Cause::Stair},
    FeedbackRule{.moment = Moment::Lost, .owner = kPlayer, .cause = Cause::Bullet, .cue = "cut", .take = Take::Varied,
                 .shake = 0.25f},
    FeedbackRule{.moment = Moment::Lost, .owner = kPlayer, .cue = "cut", .take = Take::Varied,
                 .haptic = Haptic::Medium, .shake = 0.35f},
    FeedbackRule{.moment = Moment::StarTaken, .owner = kPlayer, .cue = "star", .haptic = Haptic::Light,
                 .look = Look::StarPop},
    FeedbackRule{.moment = Moment::StairStep, .owner = kPlayer, .cue = "step", .volume = 0.8f, .take = Take::Climbing,
                 .haptic = Haptic::Light},
    FeedbackRule{.moment = Moment::GongStruck, .owner = kPlayer, .cue = "gong", .haptic = Haptic::Heavy, .shake = 0.2f},
    FeedbackRule{.moment = Moment::BulletHit, .owner = kPlayer, .cue = "hit", .haptic = Haptic::Heavy, .shake = 0.2f},

    FeedbackRule{.moment = Moment::Grew, .owner = kEnemy},
    FeedbackRule{.moment = Moment::GrewNothing, .owner = kEnemy},
    FeedbackRule{.moment = Moment::Lost, .owner = kEnemy, .cause = Cause::Stair},
    FeedbackRule{.moment = Moment::Lost, .owner = kEnemy, .cue = "enemy_cut", .volume = 0.5f},
    FeedbackRule{.moment = Moment::StarTaken, .owner = kEnemy},
    FeedbackRule{.moment = Moment::StairStep, .owner = kEnemy},
    FeedbackRule{.moment = Moment::GongStruck, .owner = kEnemy, .cue = "gong", .volume = 0.4f},
    FeedbackRule{.moment = Moment::BulletHit, .owner = kEnemy},

    FeedbackRule{.moment = Moment::Grew, .owner = kNoOne, .haptic = Haptic::Heavy},
    FeedbackRule{.moment = Moment::GrewNothing, .owner = kNoOne, .haptic = Haptic::Heavy},
    FeedbackRule{.moment = Moment::Lost, .owner = kNoOne, .haptic = Haptic::Medium},
    FeedbackRule{.moment = Moment::BulletFired, .owner = kNoOne, .cue = "shot", .volume = 0.5f, .reach = 30.0f},

    FeedbackRule{.moment = Moment::Completed, .owner = kNoOne, .cue = "chime"},
    FeedbackRule{.moment = Moment::Failed, .owner = kNoOne, .cue = "fail", .shake = 0.6f},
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
  if (std::holds_alternative<StarTaken>(event)) return Moment::StarTaken;
  if (std::holds_alternative<StairStepped>(event)) return Moment::StairStep;
  if (std::holds_alternative<GongStruck>(event)) return Moment::GongStruck;
  if (std::holds_alternative<BulletFired>(event)) return Moment::BulletFired;
  if (std::holds_alternative<BulletHit>(event)) return Moment::BulletHit;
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

int Feedback::StepOf(const GameEvent& event) {
  const auto* step = std::get_if<StairStepped>(&event);
  return step ? static_cast<int>(step->step) : 0;
}

std::optional<Vector3> Feedback::PlaceOf(const GameEvent& event) {
  if (const auto* shot = std::get_if<BulletFired>(&event)) return shot->at;
  if (const auto* star = std::get_if<StarTaken>(&event)) return star->at;
  return std::nullopt;
}

}  // namespace game
