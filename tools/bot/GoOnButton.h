#pragma once
// The button the bot presses to go on from a screen: the screen's main
// button (play on the main menu, next on the complete screen, retry on the
// fail screen, collect on the offline earning panel), the one marked with
// engine::MainButton.
namespace engine {
class Button;
}

namespace bot {

// The front-most marked button that can be pressed now (active,
// interactable, and nothing else takes a touch at its centre), or nullptr.
engine::Button* GoOnButton();

}  // namespace bot
