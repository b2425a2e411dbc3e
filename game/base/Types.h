#pragma once
// The engine's value types under their short names, for the game's own code.
#include "engine/core/Math.h"

namespace game {
using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
}  // namespace game
