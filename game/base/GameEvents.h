#pragma once
// What happens in a play, for the run report and for tests: the game names
// each event and its fields; whoever listens (the host's report, a test)
// decides what to do with them. Nothing listens by default, and then an
// event costs one branch. Beside the one sink, components may subscribe
// (the sound cues); each hears every event while its subscription lives.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

struct GameEventField {
  std::string key;
  std::variant<long long, double, bool, std::string> value;
};
using GameEventFields = std::vector<GameEventField>;

class GameEvents {
 public:
  using Sink = std::function<void(std::string_view type, const GameEventFields& fields)>;

  // Replaces the listener; an empty one stops listening.
  static void SetSink(Sink sink);
  static bool Listening();
  static void Emit(std::string_view type, GameEventFields fields);

  // Hears every event, after the sink, until the subscription is destroyed.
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

  // Names what causes the gains and losses emitted while it is alive
  // ("stair", "blocker", "bullet", ...). Scopes nest; the innermost wins.
  class Cause {
   public:
    explicit Cause(std::string_view name);
    ~Cause();
    Cause(const Cause&) = delete;
    Cause& operator=(const Cause&) = delete;

   private:
    std::string m_previous;
  };
  // The cause in force, or "" outside any scope.
  static const std::string& CurrentCause();
};

}  // namespace game
