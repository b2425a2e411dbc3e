#pragma once
#include <cstddef>

namespace engine {

// The keys the game and its tools can ask for. Letters and digits name key
// positions on a US layout (WASD stays under the left hand on any layout).
// Back is the phone's back button.
// clang-format off
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Return, Escape, Backspace, Tab, LeftShift, RightShift,
  Back,
  Count  // not a key: the number of codes
};
// clang-format on

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

}  // namespace engine
