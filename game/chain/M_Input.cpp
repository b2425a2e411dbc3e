/*
 * Passes debug text to the engine log only while isDebug is set.
 */
#include "game/chain/M_Input.h"

#include "engine/core/Log.h"

namespace game {

void M_Input::DebugToConsole(const std::string& text) const {
  if (isDebug) engine::Log(text);
}

}  // namespace game
