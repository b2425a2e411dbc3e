#include "game/menus/M_Menu.h"

#include <algorithm>
#include <array>

namespace game {

void M_Menu::ChooseScene(int a, int b, int c, int d, int e) {
  const std::array<int, 5> shown{a, b, c, d, e};
  for (std::size_t i = 0; i < screens.size(); ++i) {
    engine::GameObject* screen = screens[i].Get();
    if (!screen) continue;
    const bool show = std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end();
    screen->SetActive(show);
  }
}

}  // namespace game
