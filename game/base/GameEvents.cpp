#include "game/base/GameEvents.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

namespace {

long long Number(Owner owner) { return static_cast<long long>(owner); }

struct Listener {
  unsigned long long id;  // 0 once unsubscribed: skipped, and dropped after the delivery
  GameEvents::Sink sink;
};

// Whether anyone listens is kept in a flag beside the bus, so that publishing
// to nobody is one branch. Listeners sit behind pointers, so one being called stays where it is
// while another subscribes; and they are only dropped once no delivery
// runs, so one may end its own subscription while it hears an event.
struct Bus {
  std::unique_ptr<Listener> sink;
  std::vector<std::unique_ptr<Listener>> listeners;
  std::vector<std::unique_ptr<Listener>> retired;  // sinks replaced during a delivery
  std::size_t live = 0;                            // listeners still subscribed
  int delivering = 0;                              // deliveries running (one may publish)
  unsigned long long lastId = 0;
};

Bus& TheBus() {
  static Bus bus;
  return bus;
}

void DropEnded(Bus& bus) {
  if (bus.delivering > 0) return;
  std::erase_if(bus.listeners, [](const std::unique_ptr<Listener>& l) { return l->id == 0; });
  bus.retired.clear();
}

}  // namespace

GameEventFields LevelCreated::Fields() const { return {{"number", number}, {"name", name}}; }

GameEventFields ProgressionEntered::Fields() const {
  return {{"state", std::string(Level::ProgressionName(state))}};
}

GameEventFields LinkChange::Fields() const {
  return {{"owner", Number(owner)},
          {"cause", std::string(CauseName(cause))},
          {"link", link},
          {"count", count},
          {"size", size}};
}

GameEventFields StarTaken::Fields() const { return {{"owner", Number(owner)}, {"stars", stars}}; }

GameEventFields StairStepped::Fields() const { return {{"owner", Number(owner)}, {"step", step}, {"count", count}}; }

GameEventFields BulletFired::Fields() const {
  return {{"x", static_cast<double>(at.x)}, {"y", static_cast<double>(at.y)}, {"z", static_cast<double>(at.z)}};
}

GameEventFields BulletHit::Fields() const { return {{"owner", Number(owner)}, {"link", link}}; }

GameEventFields GongStruck::Fields() const { return {{"owner", Number(owner)}, {"link", link}, {"count", count}}; }

GameEventFields FinishReached::Fields() const { return {{"owner", Number(owner)}}; }

GameEventFields LevelEnded::Fields() const {
  return {{"result", std::string(completed ? "completed" : "failed")}, {"links", links}};
}

void GameEvents::SetSink(Sink sink) {
  Bus& bus = TheBus();
  // A sink replaced while it runs is kept until the delivery ends.
  if (bus.sink && bus.delivering > 0) bus.retired.push_back(std::move(bus.sink));
  bus.sink = sink ? std::make_unique<Listener>(Listener{0, std::move(sink)}) : nullptr;
  NoteWhetherAnyoneListens();
}

void GameEvents::NoteWhetherAnyoneListens() {
  const Bus& bus = TheBus();
  s_listening = bus.sink != nullptr || bus.live > 0;
}

void GameEvents::Deliver(const GameEvent& event) {
  Bus& bus = TheBus();
  ++bus.delivering;
  if (Listener* sink = bus.sink.get()) sink->sink(event);
  // Those subscribed now; later ones hear from the next event on.
  const std::size_t count = bus.listeners.size();
  for (std::size_t i = 0; i < count; ++i) {
    Listener& l = *bus.listeners[i];
    if (l.id != 0) l.sink(event);
  }
  --bus.delivering;
  DropEnded(bus);
}

GameEvents::Subscription GameEvents::Subscribe(Sink listener) {
  if (!listener) return {};
  Bus& bus = TheBus();
  bus.listeners.push_back(std::make_unique<Listener>(Listener{++bus.lastId, std::move(listener)}));
  ++bus.live;
  NoteWhetherAnyoneListens();
  return Subscription(bus.lastId);
}

void GameEvents::Unsubscribe(unsigned long long id) {
  Bus& bus = TheBus();
  for (const std::unique_ptr<Listener>& l : bus.listeners) {
    if (l->id != id) continue;
    l->id = 0;
    --bus.live;
    break;
  }
  DropEnded(bus);
  NoteWhetherAnyoneListens();
}

GameEvents::Subscription::~Subscription() {
  if (m_id != 0) Unsubscribe(m_id);
}
GameEvents::Subscription::Subscription(Subscription&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
GameEvents::Subscription& GameEvents::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    if (m_id != 0) Unsubscribe(m_id);
    m_id = std::exchange(other.m_id, 0);
  }
  return *this;
}

std::string_view GameEvents::TypeOf(const GameEvent& event) {
  return std::visit([](const auto& e) { return std::decay_t<decltype(e)>::kType; }, event);
}

GameEventFields GameEvents::FieldsOf(const GameEvent& event) {
  return std::visit([](const auto& e) { return e.Fields(); }, event);
}

Owner GameEvents::OwnerOf(const GameEvent& event) {
  return std::visit(
      [](const auto& e) {
        if constexpr (requires { e.owner; }) {
          return e.owner;
        } else {
          return Owner::None;
        }
      },
      event);
}

bool GameEvents::Reported(const GameEvent& event) {
  return std::visit(
      [](const auto& e) {
        using Event = std::decay_t<decltype(e)>;
        if constexpr (requires { Event::kReported; }) {
          return Event::kReported;
        } else {
          return true;
        }
      },
      event);
}

}  // namespace game
