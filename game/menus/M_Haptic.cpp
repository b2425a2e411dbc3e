/*
 * Turns game events, button clicks and contact with a vibrating surface into device haptics. Feel
 * picks a strength from the feedback table, while FixedUpdate repeats a light impact as long as
 * hapticEndTime lies ahead. Both end in the small Impact functions, which read the stored switch
 * at each call, so a toggle counts from the next impact on.
 */
#include "game/menus/M_Haptic.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/base/PrefKeys.h"
#include "game/menus/Feedback.h"

namespace game {

bool M_Haptic::IsActive() { return kHaptic.IsOn(); }
void M_Haptic::SetActive(bool on) { kHaptic.SetOn(on); }

// The button shows the stored switch from creation on, before the first frame.
void M_Haptic::Awake() {
  // Done before the button check, so events are felt in a scene without a haptic button too; such
  // a manager returns before StoreInstance.
  m_subscription = GameEvents::Subscribe([self = engine::Ref<M_Haptic>(this)](const GameEvent& event) {
    if (M_Haptic* haptic = self.Get()) haptic->Feel(event);
  });
  if (!HapticButtonTransform) return;
  UIRefresh();
  StoreInstance(this);
}

void M_Haptic::HapticToogle() {
  SetActive(!IsActive());
  UIRefresh();
}

// Levels run from 1, light, to 3, heavy; any other number gives no impact.
void M_Haptic::FeedbackByLevel(int _feedbackLevel) {
  switch (_feedbackLevel) {
    case 1: ImpactFeedbackLight(); break;
    case 2: ImpactFeedbackMedium(); break;
    case 3: ImpactFeedbackHeavy(); break;
    default: break;
  }
}

void M_Haptic::ImpactSuccess() {
  if (IsActive()) engine::Haptics::Current().Notify(engine::HapticNotification::Success);
}

void M_Haptic::ImpactError() {
  if (IsActive()) engine::Haptics::Current().Notify(engine::HapticNotification::Error);
}

void M_Haptic::ButtonClick() { ImpactSuccess(); }

// The light buzz while links keep touching a vibrating surface: an impact on
// the buzz's first physics step and every third one after it.
void M_Haptic::FixedUpdate() {
  if (hapticEndTime > engine::Time::time()) {
    if (frameCounter == 0) {
      engine::Log("Light haptic");
      FeedbackByLevel(1);
    }
    frameCounter = (frameCounter + 1) % perFrame;
  } else {
    // Starting over at 0 makes the next contact buzz on its first physics step instead of waiting
    // out the rest of the old cycle.
    frameCounter = 0;
  }
}

// What the chains do is felt as the feedback table says.
void M_Haptic::Feel(const GameEvent& event) {
  const FeedbackRule* rule = Feedback::For(event);
  // An event with no row is handled as None, so `rule` is not read when it is null.
  switch (rule ? rule->haptic : HapticKind::None) {
    case HapticKind::None: break;
    case HapticKind::Light: FeedbackByLevel(1); break;
    case HapticKind::Medium: FeedbackByLevel(2); break;
    case HapticKind::Heavy: FeedbackByLevel(3); break;
    case HapticKind::Success: ImpactSuccess(); break;
    case HapticKind::Error: ImpactError(); break;
  }
}

void M_Haptic::ImpactFeedbackLight() {
  if (IsActive()) engine::Haptics::Current().Impact(engine::HapticImpact::Light);
}
void M_Haptic::ImpactFeedbackMedium() {
  if (IsActive()) engine::Haptics::Current().Impact(engine::HapticImpact::Medium);
}
void M_Haptic::ImpactFeedbackHeavy() {
  if (IsActive()) engine::Haptics::Current().Impact(engine::HapticImpact::Heavy);
}

void M_Haptic::UIRefresh() {
  engine::Transform* button = HapticButtonTransform.Get();
  // Both children are needed, the first shown while on and the second while off; a button with
  // fewer is left as it is.
  if (!button || button->childCount() < 2) return;
  const bool on = IsActive();
  button->GetChild(0)->gameObject().SetActive(on);
  button->GetChild(1)->gameObject().SetActive(!on);
}

}  // namespace game
