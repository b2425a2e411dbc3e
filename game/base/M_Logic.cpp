#include "game/base/M_Logic.h"

namespace game {

void M_Logic::SetUp() {
  // Holding to run makes no sense with two chains on one road.
  if (multiPlayer) runOnHold = false;
}

}  // namespace game
