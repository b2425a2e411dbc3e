#pragma once
// The menu's screens by name, and the sets of them the game flow shows.
// The numbers are fixed: they are the screens' indices in M_Menu::Scenes_00
// and what M_Menu's numbered operations (and the buttons bound to them) take.
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>

namespace game {

enum class MenuScreen : int {
  MainMenu = 0,
  Play = 1,
  Complete = 2,
  Fail = 3,
  MoneyCounter = 4,    // in view with every set
  // 5 holds no screen; the number stays unused so the others keep theirs.
  SettingsCorner = 6,  // the gear that opens the settings panel, in view with every set
  CoinBurst = 7,       // the coins flying to the money counter, with the complete screen
  LevelBar = 8,        // the level's progress, with play
};

// Scenes_00 holds one entry per number up to the last screen's, the gap included.
inline constexpr std::size_t kMenuScreenCount = 9;

constexpr int ScreenIndex(MenuScreen screen) { return static_cast<int>(screen); }

// What M_Menu's five slots hold, back to front; -1 is an empty slot.
struct ScreenSet {
  static constexpr int kSlotCount = 5;
  std::array<int, kSlotCount> slots{-1, -1, -1, -1, -1};

  constexpr ScreenSet(std::initializer_list<MenuScreen> screens) {
    assert(screens.size() <= slots.size());
    std::size_t k = 0;
    for (MenuScreen screen : screens) slots[k++] = ScreenIndex(screen);
  }

  // The sets the game flow shows.
  static const ScreenSet MainMenu;  // the menu before a level is played
  static const ScreenSet Play;      // a level being played
  static const ScreenSet Complete;  // a completed level: its stars and the money they bring
  static const ScreenSet Failing;   // the second after a failure: play, without its level bar
  static const ScreenSet Failed;    // the fail screen

  friend constexpr bool operator==(const ScreenSet&, const ScreenSet&) = default;
};

inline constexpr ScreenSet ScreenSet::MainMenu{MenuScreen::MainMenu, MenuScreen::MoneyCounter,
                                               MenuScreen::SettingsCorner};
inline constexpr ScreenSet ScreenSet::Play{MenuScreen::Play, MenuScreen::MoneyCounter, MenuScreen::SettingsCorner,
                                           MenuScreen::LevelBar};
inline constexpr ScreenSet ScreenSet::Complete{MenuScreen::Complete, MenuScreen::MoneyCounter,
                                               MenuScreen::SettingsCorner, MenuScreen::CoinBurst};
inline constexpr ScreenSet ScreenSet::Failing{MenuScreen::Play, MenuScreen::MoneyCounter,
                                              MenuScreen::SettingsCorner};
inline constexpr ScreenSet ScreenSet::Failed{MenuScreen::Fail, MenuScreen::MoneyCounter, MenuScreen::SettingsCorner};

}  // namespace game
