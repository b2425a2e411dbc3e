#pragma once
// The user interface of the game scene, on one canvas laid out for 1080 x 1920
// (CanvasShape keeps that whole on every screen shape):
//   "Canvas"
//     "JoystickController"  JoystickController and the on-screen Joystick on
//                           its touch area (the lower three quarters of the
//                           screen), with "JoystickBase" and "JoystickHandle"
//     "SafeArea"            the screen less its insets (SafeAreaFitter)
//      "Screens"            the menu's screens, by game::MenuScreen:
//                           "MainMenu" (title, play button, three upgrade
//                           cards), "PlayScreen" (the level label and
//                           "Shop", the same three cards, in view until a
//                           level's first touch),
//                           "CompleteScreen" (its panel slides in: stars,
//                           closing line, money won, next), "FailScreen"
//                           (the taunt and retry), "MoneyCounter",
//                           "SettingsCorner" (the gear), "CoinBurst",
//                           "LevelBar". The play screen holds "HandScene",
//                           the hand tutorial, hidden until a level is
//                           ready, so it never shows over the main menu
//     "SettingsPanel"       sound, vibration and motion switches, rate,
//                           support and reset; hidden at start
//     "EarningPanel"        the offline earning's welcome; hidden at start
// Each panel's "Backdrop" covers the whole screen; its card, like the
// screens, lies in a "SafeArea" of its own. Each part has its builder in
// screens/ (Screens.h); this file's BuildGameInterface puts them together.
// Later siblings draw on top and take touches first, so the screens' buttons
// lie over the joystick's area and the two panels over everything; the main
// menu takes every touch on it. Play, next, retry and collect carry
// engine::MainButton: the one Enter presses, and the one the bot goes on by.
//
// Every button calls its hook in `hooks` (empty: nothing happens); the hooks
// are shared with the buttons, so the scene can set them after building.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/chain/JoystickController.h"
#include "game/menus/MenuScreen.h"

namespace content {

class CoinBurst;

// What each button does; the scene fills them in.
struct InterfaceHooks {
  std::function<void()> play;      // main menu: start playing
  std::function<void()> next;      // complete screen: the next level
  std::function<void()> retry;     // fail screen: the same level again
  std::function<void()> settings;  // the gear and the panel's close button: open or close the panel
  std::function<void()> audio;     // the sound switch
  std::function<void()> haptic;    // the vibration switch
  std::function<void()> motion;    // the motion switch: shakes, flashes and slow-downs
  std::function<void()> rate;
  std::function<void()> support;
  std::function<void()> reset;     // wipe the saved progress
  std::function<void()> collect;   // the earning panel's collect button
  std::array<std::function<void()>, 3> upgrade;  // the buy buttons of the three upgrades, on both rows of cards
};

// One marker along the level bar: on while reached, off while not.
struct StarMarker {
  engine::Ref<engine::UiImage> imageOn;
  engine::Ref<engine::UiImage> imageOff;
  engine::Ref<engine::RectTransform> rect;  // anchored at the bar's left end; x = 382 × threshold
};

struct StepMarker {
  engine::Ref<engine::UiImage> image;
  engine::Ref<engine::RectTransform> rect;
};

struct LevelBarParts {
  static constexpr float kLength = 382.0f;  // the bar's length in its own units (drawn twice as large)
  engine::Ref<engine::Slider> slider;       // value 0..1 stretches the fill
  engine::Ref<engine::UiImage> background;
  engine::Ref<engine::RectTransform> fill;
  std::vector<StepMarker> steps;            // ten, in order along the bar
  std::array<StarMarker, 3> stars;          // at 0.3, 0.55 and 0.8 of the length
};

struct UpgradeSlot {
  engine::Ref<engine::Button> button;       // the buy button
  engine::Ref<engine::UiImage> image;       // the buy button's picture (spriteEnabled / spriteDisabled)
  engine::Ref<engine::UiImage> coinImage;   // the coin beside the price (coinEnabled / coinDisabled)
  engine::Ref<engine::Text> levelText;      // "Lv 1"
  engine::Ref<engine::Text> costText;       // the next level's price
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::UiImage> icon;
  std::string spriteEnabled;
  std::string spriteDisabled;
  std::string coinEnabled;
  std::string coinDisabled;
};

struct EarningPanelParts {
  engine::Ref<engine::GameObject> root;         // made active to open the panel
  engine::Ref<engine::RectTransform> container; // the panel's body, scaled in and out
  engine::Ref<engine::UiImage> backdrop;        // over the whole screen, clear until faded to dark
  engine::Ref<engine::Text> sumText;
  engine::Ref<engine::Button> collectButton;
};

struct GameInterface {
  engine::RectTransform* canvasRect = nullptr;
  game::JoystickController* joystickController = nullptr;
  std::vector<engine::Ref<engine::GameObject>> screens;  // M_Menu's Scenes_00: by game::MenuScreen, the gap empty
  std::vector<engine::Ref<engine::Text>> levelTexts;     // every label showing "level N"
  engine::GameObject* handScene = nullptr;
  std::shared_ptr<InterfaceHooks> hooks;

  engine::GameObject* ScreenObject(game::MenuScreen which) const {
    return screens[static_cast<std::size_t>(game::ScreenIndex(which))].Get();
  }

  // The money counter.
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::RectTransform> moneyCoin;  // where the burst's coins land

  // The main menu.
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Text> titleText;
  std::array<UpgradeSlot, 3> upgrades;  // 0 the offline earning, 1 the finish links, 2 the income

  // The play screen's shop: the same three upgrades, shown while a level
  // waits for its first touch.
  engine::Ref<engine::RectTransform> shopCards;  // the row of the three cards
  std::array<UpgradeSlot, 3> shopUpgrades;

  // The complete screen and its coin burst.
  engine::Ref<engine::RectTransform> completePanel;  // slides from completeStartPos to (0, 0)
  // Below the screen on every phone up to 9:28 (the panel with its ribbon reaches 604 units up).
  engine::Vector2 completeStartPos{0.0f, -2400.0f};
  std::array<engine::Ref<engine::UiImage>, 3> starImagesYellow;  // radial fill 0..1 from the top
  std::array<engine::Ref<engine::UiImage>, 3> starImagesBack;    // the dark star behind each
  engine::Ref<engine::Text> levelEndText;
  engine::Ref<engine::Text> moneyWonText;  // "+N"
  engine::Ref<engine::RectTransform> moneyWonCoin;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<CoinBurst> coinBurst;

  // The fail screen.
  engine::Ref<engine::Text> humiliationText;
  engine::Ref<engine::Button> retryButton;

  // The level bar.
  LevelBarParts levelBar;

  // The settings corner and panel: the gear and the panel's close button.
  std::vector<engine::Ref<engine::Button>> settingsButtons;
  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::Button> audioButton;   // child 0 shown while sound is on, child 1 while off
  engine::Ref<engine::Button> hapticButton;  // child 0 shown while vibration is on, child 1 while off
  engine::Ref<engine::Button> motionButton;  // child 0 shown while motion effects play, child 1 while reduced
  engine::Ref<engine::Button> rateButton;
  engine::Ref<engine::Button> supportButton;
  engine::Ref<engine::Button> resetButton;

  EarningPanelParts earningPanel;
};

// Seconds of one swing of the hand's pulse.
inline constexpr float kHandPulsePeriod = 1.2f;

// Builds the canvas; with a renderer running, also paints the interface's
// sprites and switches the text to the bold face. The play, next and retry
// hooks start bound to the game flow, the settings hook to opening and
// closing the settings panel; the others start empty.
GameInterface BuildGameInterface();

}  // namespace content
