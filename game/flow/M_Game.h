#pragma once
#include "engine/core/GameObject.h"
#include "game/base/Types.h"
#include "engine/time/Routine.h"
#include "game/base/Accessor.h"
#include "game/base/GameContext.h"

namespace game {

// Drives the life of a play: the first level at start, a rebuild behind the
// splash for every attempt, the completion and failure sequences, and the
// hand tutorial. Its routines outlive every level.
class M_Game : public Manager<M_Game>, public LevelFlow {
 public:
  static constexpr const char* kSceneObjectName = "M_Game";
  static constexpr int kTargetFrameRate = 120;
  static constexpr float kRebuildPause = 0.15f;   // s between the splash closing and the rebuild
  static constexpr float kCameraDistance = 13.0f;  // the camera starts this far behind the player

  bool coroutineStarted = false;  // a restart routine runs
  // The first level of a scene load waits behind the main menu, so a launch
  // (or a reset) greets the player before play; later attempts go straight in.
  bool openOnMainMenu = false;

  void GameStart();
  engine::Routine GameStartIE();
  void GameRetry();
  void GameNextLevel();
  void GoToMainMenu();
  void GameComplete();
  void GameFail();
  void HandOpenInvoke(float delay);
  void HandOpen();
  void HandClose();

  static Vector3 GetWorldPos(const Vector2& screenPos);
  static engine::GameObject* PickObject(const Vector2& screenPos);

  void Start() override;

  // What the level's states and the joystick's touches set going.
  void OnInitialization(Level& level) override;
  void OnLevelReady(Level& level) override;
  void OnLevelEnd(Level& level) override;
  void OnJoystickPress() override;
  void OnJoystickRelease() override;

 protected:
  void SetUp() override;

 private:
  engine::Routine GameCompleteIE();
  engine::Routine GameFailIE();

  bool m_openedMainMenu = false;
};

}  // namespace game
