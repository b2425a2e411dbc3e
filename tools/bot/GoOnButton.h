#pragma once
// The buttons the bot presses to go on from a screen: play on the main menu,
// next on the complete screen, retry on the fail screen, collect on the
// offline earning panel.
namespace engine {
class Button;
}

namespace bot {

// The button that goes on from what the screen shows now, when one can be
// pressed (active, interactable, and nothing else takes a touch at its
// centre), or nullptr. Found by the names the interface gives them.
engine::Button* GoOnButton();

}  // namespace bot
