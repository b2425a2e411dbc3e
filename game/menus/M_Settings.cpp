/*
 * Shows and hides the settings panel and keeps isOpen in step; the flag changes even when no panel
 * is set, so toggling still alternates.
 */
#include "game/menus/M_Settings.h"

namespace game {

void M_Settings::Awake() { SettinsPanelOff(); }

void M_Settings::SettingPanelToggle() {
  if (isOpen) {
    SettinsPanelOff();
  } else {
    SettinsPanelOn();
  }
}

void M_Settings::SettinsPanelOn() {
  if (engine::GameObject* panel = SettingsButtonCont.Get()) panel->SetActive(true);
  isOpen = true;
}

void M_Settings::SettinsPanelOff() {
  if (engine::GameObject* panel = SettingsButtonCont.Get()) panel->SetActive(false);
  isOpen = false;
}

}  // namespace game
