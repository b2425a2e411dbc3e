#pragma once
#include "engine/core/Transform.h"
#include "game/base/Accessor.h"
#include "game/base/GameEvents.h"

namespace game {

// Owns the vibration switch and turns game events into vibrations: those
// the feedback table gives the chains' gains and losses (Feedback.h), and
// the light buzz while links touch a vibrating surface.
class M_Haptic : public FoundOnUseManager<M_Haptic> {
 public:
  static constexpr const char* kSceneObjectName = "M_Haptic";

  engine::Ref<engine::Transform> HapticButtonTransform;  // child 0 on, child 1 off; may be empty
  float hapticEndTime = 0.0f;  // the light buzz runs while game time is below this
  static constexpr int perFrame = 3;  // physics steps between two buzzes
  int frameCounter = 0;

  // The switch, stored as "HAPTIC": on only when it holds exactly 1.
  static bool IsActive();
  static void SetActive(bool on);

  void HapticToogle();
  void FeedbackByLevel(int _feedbackLevel);  // 1 light, 2 medium, 3 heavy; others nothing
  void ImpactSuccess();
  void ImpactError();
  void ButtonClick();

  void Awake() override;
  void FixedUpdate() override;

 private:
  void ImpactFeedbackLight();
  void ImpactFeedbackMedium();
  void ImpactFeedbackHeavy();
  void UIRefresh();
  void Feel(const GameEvent& event);

  GameEvents::Subscription m_subscription;
};

}  // namespace game
