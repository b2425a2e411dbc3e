#include "game/base/GameEvents.h"

#include <utility>
#include <vector>

namespace game {

namespace {
GameEvents::Sink& TheSink() {
  static GameEvents::Sink sink;
  return sink;
}
struct Listener {
  unsigned long long id;
  GameEvents::Sink sink;
};
std::vector<Listener>& TheListeners() {
  static std::vector<Listener> listeners;
  return listeners;
}
void Unsubscribe(unsigned long long id) {
  std::erase_if(TheListeners(), [id](const Listener& l) { return l.id == id; });
}
std::string& TheCause() {
  static std::string cause;
  return cause;
}
}  // namespace

void GameEvents::SetSink(Sink sink) { TheSink() = std::move(sink); }
bool GameEvents::Listening() { return static_cast<bool>(TheSink()) || !TheListeners().empty(); }

void GameEvents::Emit(std::string_view type, GameEventFields fields) {
  if (TheSink()) TheSink()(type, fields);
  if (TheListeners().empty()) return;
  // A copy: a listener may subscribe or unsubscribe while it hears the event.
  const std::vector<Listener> listeners = TheListeners();
  for (const Listener& l : listeners) l.sink(type, fields);
}

GameEvents::Subscription GameEvents::Subscribe(Sink listener) {
  static unsigned long long lastId = 0;
  if (!listener) return {};
  TheListeners().push_back({++lastId, std::move(listener)});
  return Subscription(lastId);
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

GameEvents::Cause::Cause(std::string_view name) : m_previous(TheCause()) { TheCause() = name; }
GameEvents::Cause::~Cause() { TheCause() = std::move(m_previous); }
const std::string& GameEvents::CurrentCause() { return TheCause(); }

}  // namespace game
