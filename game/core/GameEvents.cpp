/*
 * Forwards named events to one replaceable sink, dropping them while none is set, and keeps a
 * current cause that scoped objects set and restore.
 */
#include "game/core/GameEvents.h"

namespace game {

namespace {
GameEvents::Sink& TheSink() {
  static GameEvents::Sink sink;
  return sink;
}
std::string& TheCause() {
  static std::string cause;
  return cause;
}
}  // namespace

void GameEvents::SetSink(Sink sink) { TheSink() = std::move(sink); }
bool GameEvents::Listening() { return static_cast<bool>(TheSink()); }

void GameEvents::Emit(std::string_view type, GameEventFields fields) {
  if (TheSink()) TheSink()(type, fields);
}

// Causes nest, so they must end in reverse order: ending an inner one brings the outer name back.
GameEvents::Cause::Cause(std::string_view name) : m_previous(TheCause()) { TheCause() = name; }
GameEvents::Cause::~Cause() { TheCause() = std::move(m_previous); }
const std::string& GameEvents::CurrentCause() { return TheCause(); }

}  // namespace game
