#pragma once
// The user interface of the game scene, on one canvas:
//   "Canvas"
//     "JoystickController"  JoystickController and the on-screen Joystick on
//                           its touch area (the lower three quarters of the
//                           screen), with "JoystickBase" and "JoystickHandle"
//     "Screens"             the numbered menu screens: 0 "MainMenu", 1
//                           "PlayScreen" (with the level label), 2
//                           "CompleteScreen", 3 "FailScreen", 4 "TopBar", 6
//                           "SettingsCorner", 7 "CompleteStars", 8 "LevelBar";
//                           simple panels for now
//     "HandScene"           the hand tutorial, hidden until a level is ready
// Later siblings draw on top and take touches first, so the screens' buttons
// lie over the joystick's area.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/chain/JoystickController.h"

namespace content {

struct GameInterface {
  engine::RectTransform* canvasRect = nullptr;
  game::JoystickController* joystickController = nullptr;
  std::vector<engine::Ref<engine::GameObject>> screens;  // by number; 5 is empty
  std::vector<engine::Ref<engine::Text>> levelTexts;     // every label showing "level N"
  engine::GameObject* handScene = nullptr;
};

// Seconds of one swing of the hand's pulse.
inline constexpr float kHandPulsePeriod = 1.2f;

GameInterface BuildGameInterface();

}  // namespace content
