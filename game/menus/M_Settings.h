#pragma once
#include "engine/core/GameObject.h"
#include "game/base/Accessor.h"

namespace game {

// Opens and closes the settings panel with the sound and vibration switches.
class M_Settings : public FoundOnUseManager<M_Settings> {
 public:
  static constexpr const char* kSceneObjectName = "M_Settings";

  engine::Ref<engine::GameObject> SettingsButtonCont;  // the panel
  bool isOpen = false;

  void SettingPanelToggle();
  void SettinsPanelOn();
  void SettinsPanelOff();

  void Awake() override;  // the panel starts closed
};

}  // namespace game
