#pragma once
#include <cstdint>

namespace game {

// Whose a chain is: the player's (1), the enemy's (2), or nobody's, as a
// cut-off piece is (0). Player::Owner is this type; the game's events carry
// it without knowing the chain's classes.
enum class Owner : std::int32_t { None = 0, Player_1 = 1, Player_2 = 2 };

}  // namespace game
