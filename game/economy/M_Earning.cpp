#include "game/economy/M_Earning.h"

namespace game {

// The daily earning arrives with the economy; until then there is none to offer.
void M_Earning::CheckOfflineEarning() {}

}  // namespace game
