/*
 * Keeps the panel's active state in step with isOpen, and the motion button's two children in step
 * with the stored preference, which is read back after each change.
 */
#include "game/menus/M_Settings.h"

#include "game/base/Motion.h"
#include "game/base/PrefKeys.h"

namespace game {

void M_Settings::Awake() {
  SettinsPanelOff();
  MotionRefresh();
}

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

void M_Settings::MotionToggle() {
  // Reduced motion is the opposite of motion allowed, so storing the current answer flips the
  // switch.
  kReducedMotion.SetOn(MotionAllowed());
  MotionRefresh();
}

void M_Settings::MotionRefresh() {
  engine::Transform* button = MotionButtonTransform.Get();
  // Without both children the picture is left alone; the preference is already stored.
  if (!button || button->childCount() < 2) return;
  const bool on = MotionAllowed();
  button->GetChild(0)->gameObject().SetActive(on);
  button->GetChild(1)->gameObject().SetActive(!on);
}

}  // namespace game
