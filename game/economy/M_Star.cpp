#include "game/economy/M_Star.h"

namespace game {

// The complete screen's star fill and the money arrive with the economy.
void M_Star::FillStars() {}
void M_Star::CollectMoney() {}
std::string M_Star::GetRandomHumiliationText() const { return "Try again!"; }

}  // namespace game
