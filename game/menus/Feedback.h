#pragma once
// What the player hears and feels of what happens in a play: one table, read
// by M_Audio (the cue) and M_Haptic (the haptic), with one row per moment,
// chain and cause, so the player's chain and the enemy's follow one rule.
// The rule, and why, is in docs/tuning.md (Feedback).
//
// A row may grow a camera shake or a burst of particles later: each reader
// takes only the columns it acts on.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/base/GameEvents.h"

namespace game {

// The haptics a row can ask for. M_Haptic gives them while vibration is on.
enum class HapticKind : std::uint8_t { None, Light, Medium, Heavy, Success, Error };

struct FeedbackRule {
  // The moments that have feedback, as the events tell them.
  enum class Moment : std::uint8_t {
    Grew,         // links gained
    GrewNothing,  // a gain at the size limit: the pick-up is spent, the chain stays
    Lost,         // links lost
    Completed,    // the level ended at the finish
    Failed,       // the level ended short of it
  };

  Moment moment = Moment::Grew;
  Owner owner = Owner::None;   // whose chain; None for a cut-off piece and a level's end
  std::optional<Cause> cause;  // only for this cause; empty: any
  std::string_view cue;        // M_Audio's cue (SoundCues), empty for silence
  float volume = 1.0f;         // the cue's, 0 to 1
  HapticKind haptic = HapticKind::None;
};

class Feedback {
 public:
  // Every row, in the order they are tried.
  static std::span<const FeedbackRule> Table();
  // The moment an event tells of, or none when it has no feedback.
  static std::optional<FeedbackRule::Moment> MomentOf(const GameEvent& event);
  // The first row that fits the event, or null: then nothing is heard or felt.
  static const FeedbackRule* For(const GameEvent& event);
};

}  // namespace game
