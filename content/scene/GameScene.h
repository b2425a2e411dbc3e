#pragma once
// The game scene: every manager on its named scene object with its values,
// the camera rig, a sun, the ground's collider under the road (each level
// draws its own ground, sky and scenery) and the user interface.
// Register it as the engine's scene 0 (Engine::SetSceneBuilder) so that a
// reload builds it again:
//
//   const GameSceneSettings settings{LoadLevels("assets/levels"), {}, false};
//   engine.SetSceneBuilder(0, [settings] { BuildGameScene(settings); });
//
// Objects at the scene's root, in this order, each manager alone on its
// object and named as its accessor looks it up:
//   M_References M_Logic M_Ease M_Prefabs M_Screen M_Materials M_Feedback
//   M_Time M_Game M_Level M_Container M_Pool SplashScreen (the cover, with
//   "SplashMask") M_Input M_Star M_Earning M_Color M_Menu M_Haptic M_Audio
//   M_Settings M_Coin M_Gold M_Upgrade LevelBar (with its LevelBarDriver),
//   then the camera rig's M_Camera, "Main Camera" (with the confetti and
//   coin effects) and "CameraTargets", "Sun", "Ground", "EventSystem" and
//   "Canvas" (GameInterface.h), which holds JoystickController.
//
// The managers are wired to the interface: the complete screen (2) carries
// CompleteCanvas and CompleteCanvasTweener, the fail screen (3) FailCanvas,
// the earning panel EarningCanvas, each buy button its UpgradeComponent (on
// the main menu and in the play screen's shop, which UpgradeShelf shows until
// a level's first touch), the reset button ResetButton, the bar's markers
// Step and StarBar. Every button
// clicks and buzzes (M_Audio, M_Haptic ButtonClick) before its action. The
// first level waits behind the main menu; play shows it.
#include <filesystem>
#include <optional>
#include <vector>

#include "content/levels/LevelDescription.h"
#include "content/scene/GameInterface.h"

namespace content {

struct GameSceneSettings {
  std::vector<LevelDescription> levels;           // the order of play; the cycle starts again after the last
  std::optional<LevelDescription> overrideLevel;  // played instead of the cycle when set
  bool multiPlayer = false;                       // an enemy's chain runs beside the player's
  bool runOnHold = false;                         // the chain runs only while the joystick is held
  bool isDevelopmentMode = false;                 // the menus show their development-only objects
};

// The level files of a folder in the order of play. A file that does not
// load is left out; its lines (and the folder's) go to the log.
std::vector<LevelDescription> LoadLevels(const std::filesystem::path& folder);

// Returns the interface it built, for whoever wires its managers and hooks.
GameInterface BuildGameScene(const GameSceneSettings& settings);

}  // namespace content
