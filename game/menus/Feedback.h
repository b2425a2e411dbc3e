#pragma once
// What the player hears, feels and sees of what happens in a play: one
// table, with one row per moment, chain and cause, read by M_Audio (the cue),
// M_Haptic (the haptic) and M_Effects (the camera's shake and what is shown),
// so the player's chain and the enemy's follow one rule. The rule, and why,
// is in docs/tuning.md (Feedback).
//
// Each reader takes only the columns it acts on.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/base/GameEvents.h"

namespace game {

// The haptics a row can ask for. M_Haptic gives them while vibration is on.
enum class HapticKind : std::uint8_t { None, Light, Medium, Heavy, Success, Error };

// Which of its cue's takes (SoundCues::Takes) a row plays.
enum class CueTake : std::uint8_t {
  First,     // the cue itself, every time
  Varied,    // another take each time, never the same twice running
  Climbing,  // the take of the event's step: the stairs' notes rise with the climb
};

// What is shown beside the shake.
enum class FeedbackLook : std::uint8_t {
  None,
  CountUp,  // "+N" rising from the chain's top; gains close together add up on one label
  StarPop,  // a burst of sparkles where the star stood, and the level bar's star marker pops
};

struct FeedbackRule {
  // The moments that have feedback, as the events tell them.
  enum class Moment : std::uint8_t {
    Grew,         // links gained
    GrewNothing,  // a gain at the size limit: the pick-up is spent, the chain stays
    Lost,         // links lost
    StarTaken,    // a star taken
    StairStep,    // a stair step reached on the climb
    GongStruck,   // the gong struck
    BulletFired,  // a bullet thrown
    BulletHit,    // a bullet struck a chain (the cut follows as Lost)
    Completed,    // the level ended at the finish
    Failed,       // the level ended short of it
  };

  Moment moment = Moment::Grew;
  Owner owner = Owner::None;   // whose chain; None for a cut-off piece, a thrower and a level's end
  std::optional<Cause> cause = std::nullopt;  // only for this cause; empty: any
  std::string_view cue = {};   // M_Audio's cue (SoundCues), empty for silence
  float volume = 1.0f;         // the cue's, 0 to 1
  CueTake take = CueTake::First;
  HapticKind haptic = HapticKind::None;
  float shake = 0.0f;          // the camera's shake, 0 (none) to 1; none with reduced motion
  FeedbackLook look = FeedbackLook::None;
  float reach = 0.0f;          // m from the camera beyond which the cue is not heard; 0: everywhere
};

class Feedback {
 public:
  // Every row, in the order they are tried.
  static std::span<const FeedbackRule> Table();
  // The moment an event tells of, or none when it has no feedback.
  static std::optional<FeedbackRule::Moment> MomentOf(const GameEvent& event);
  // The first row that fits the event, or null: then nothing is heard, felt or seen.
  static const FeedbackRule* For(const GameEvent& event);
  // The step an event tells of (its stair step), for a climbing cue; 0 for others.
  static int StepOf(const GameEvent& event);
  // Where in the world an event happened, when it says (a bullet thrown, a star taken).
  static std::optional<Vector3> PlaceOf(const GameEvent& event);
};

}  // namespace game
