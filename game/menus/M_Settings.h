#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/Accessor.h"

namespace game {

// Opens and closes the settings panel with the sound, vibration and motion
// switches, and owns the motion switch: shakes, flashes and slow-downs play
// while it is on (MotionAllowed), and are left out once the player turns it
// off, which stores reduced motion (kReducedMotion, "REDUCED_MOTION", 1).
class M_Settings : public FoundOnUseManager<M_Settings> {
 public:
  static constexpr const char* kSceneObjectName = "M_Settings";

  engine::Ref<engine::GameObject> SettingsButtonCont;  // the panel
  engine::Ref<engine::Transform> MotionButtonTransform;  // child 0 shown while motion plays, child 1 while reduced; may be empty
  bool isOpen = false;

  void SettingPanelToggle();
  void SettinsPanelOn();
  void SettinsPanelOff();
  // Flips the motion switch and stores it (1 for reduced, 0 for played).
  void MotionToggle();

  void Awake() override;  // the panel starts closed; the motion switch shows what is stored

 private:
  void MotionRefresh();
};

}  // namespace game
