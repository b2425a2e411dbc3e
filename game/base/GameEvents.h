#pragma once
// What happens in a play, as small typed events: the game publishes each
// one as it happens, and whoever listens decides what to do with it (the
// run report writes it, M_Audio and M_Haptic look it up in the feedback
// table, a test keeps it). Nothing listens by default, and then publishing
// costs one branch.
//
// Each event names itself (`kType`, the word the run report writes) and
// lists its fields in words (`Fields`, in the report's order), so the
// report and the tests read them from one description. Events told only to
// the player (a step's tone, a shot heard) say `kReported = false`: the run
// report leaves them out, so its lines stay what they were before them.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/base/Cause.h"
#include "game/base/Level.h"
#include "game/base/Owner.h"
#include "game/base/Types.h"

namespace game {

// One field of an event in words: its key and its value.
struct GameEventField {
  std::string key;
  std::variant<long long, double, bool, std::string> value;
};
using GameEventFields = std::vector<GameEventField>;

// A level was made from its template (M_Level.CreateLevel).
struct LevelCreated {
  static constexpr std::string_view kType = "level";
  long long number = 0;  // LevelNumber, counting from 0
  std::string name;      // the template's
  GameEventFields Fields() const;
};

// The level moved to a state, or was made in one.
struct ProgressionEntered {
  static constexpr std::string_view kType = "progression";
  Level::Progression state = Level::Progression::None;
  GameEventFields Fields() const;
};

// A chain's links changed: who, why, where and how many.
struct LinkChange {
  Owner owner = Owner::None;
  Cause cause = Cause::None;
  long long link = -1;  // gained: the top link; lost: the struck link
  long long count = 0;  // links gained (0 at the size limit) or lost
  long long size = 0;   // the chain's length afterwards
  GameEventFields Fields() const;
};
struct LinksGained : LinkChange {
  static constexpr std::string_view kType = "links_gained";
};
struct LinksLost : LinkChange {
  static constexpr std::string_view kType = "links_lost";
};

// A chain took a star; `stars` is the level's count after it. `at` (world,
// where the star stood) is for what is shown, not a field of the report.
struct StarTaken {
  static constexpr std::string_view kType = "star_taken";
  Owner owner = Owner::None;
  long long stars = 0;
  Vector3 at{0.0f};
  GameEventFields Fields() const;
};

// A chain reached stair step `step` (0 at the foot of its stairs); `count`
// of its links stand below the step's top and go with it.
struct StairStepped {
  static constexpr std::string_view kType = "stair_step";
  static constexpr bool kReported = false;
  Owner owner = Owner::None;
  long long step = 0;
  long long count = 0;
  GameEventFields Fields() const;
};

// A thrower threw a bullet from `at` (world).
struct BulletFired {
  static constexpr std::string_view kType = "bullet_fired";
  static constexpr bool kReported = false;
  Vector3 at{0.0f};
  GameEventFields Fields() const;
};

// A bullet struck a chain at `link`; the cut it makes follows as links_lost.
struct BulletHit {
  static constexpr std::string_view kType = "bullet_hit";
  static constexpr bool kReported = false;
  Owner owner = Owner::None;
  long long link = 0;
  GameEventFields Fields() const;
};

// A chain struck the gong with `link`; `count` links will grow from it.
struct GongStruck {
  static constexpr std::string_view kType = "gong_struck";
  Owner owner = Owner::None;
  long long link = 0;
  long long count = 0;
  GameEventFields Fields() const;
};

// A chain crossed the finish line.
struct FinishReached {
  static constexpr std::string_view kType = "finish";
  Owner owner = Owner::None;
  GameEventFields Fields() const;
};

// The level ended; `links` are the player's chain's at that moment.
struct LevelEnded {
  static constexpr std::string_view kType = "level_end";
  bool completed = false;
  long long links = 0;
  GameEventFields Fields() const;
};

using GameEvent = std::variant<LevelCreated, ProgressionEntered, LinksGained, LinksLost, StarTaken, GongStruck,
                               FinishReached, LevelEnded, StairStepped, BulletFired, BulletHit>;

class GameEvents {
 public:
  using Sink = std::function<void(const GameEvent& event)>;

  // Replaces the one sink (the run report's); an empty one stops it.
  static void SetSink(Sink sink);
  static bool Listening() { return s_listening; }
  // Delivers to the sink, then to every subscription in the order they were
  // made, when anyone listens; the variant is only made then. An event that
  // is costly to make (it holds a string) is best made only after asking
  // Listening().
  template <typename Event>
  static void Publish(const Event& event) {
    if (Listening()) Deliver(GameEvent(event));
  }
  static void Publish(const GameEvent& event) {
    if (Listening()) Deliver(event);
  }

  // Hears every event, after the sink, until the subscription is destroyed.
  // Subscribing and unsubscribing while an event is delivered are safe: a
  // new subscription hears from the next event on, and one that ends no
  // longer hears the event being delivered.
  class Subscription {
   public:
    Subscription() = default;
    ~Subscription();
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

   private:
    friend class GameEvents;
    explicit Subscription(unsigned long long id) : m_id(id) {}
    unsigned long long m_id = 0;  // 0: subscribed to nothing
  };
  [[nodiscard]] static Subscription Subscribe(Sink listener);

  // The event in words: its type, and its fields in order.
  static std::string_view TypeOf(const GameEvent& event);
  static GameEventFields FieldsOf(const GameEvent& event);
  // The owner of the chain the event is about; None for a level's events.
  static Owner OwnerOf(const GameEvent& event);
  // Whether the run report writes it (kReported, true unless an event says otherwise).
  static bool Reported(const GameEvent& event);

 private:
  static void Deliver(const GameEvent& event);
  static void Unsubscribe(unsigned long long id);
  static void NoteWhetherAnyoneListens();

  static inline bool s_listening = false;  // the sink is set, or a subscription lives
};

}  // namespace game
