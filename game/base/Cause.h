#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// What made a chain gain or lose links. The run report writes it as the
// word CauseName gives; a change the game makes without a level object (a
// test, a script) has none.
enum class Cause : std::uint8_t { None, Stair, Blocker, Bullet, Pickup, Gong };

constexpr std::string_view CauseName(Cause cause) {
  switch (cause) {
    case Cause::None: return "";
    case Cause::Stair: return "stair";
    case Cause::Blocker: return "blocker";
    case Cause::Bullet: return "bullet";
    case Cause::Pickup: return "pickup";
    case Cause::Gong: return "gong";
  }
  return "";
}

}  // namespace game
