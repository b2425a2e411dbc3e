#pragma once
// What the player sees of the feedback table's rows (game/menus/Feedback.h):
// the camera's shake (CameraShake, which leaves it out with reduced motion),
// "+N" rising from the top of the player's chain as it grows, and, for a
// star taken, a burst of sparkles where it stood and a ripple through the
// level bar's star markers. Everything it shows is made when it is created
// and reused, so a frame with labels rising allocates nothing.
//
// A label follows the chain's top as it runs, faces the camera, and keeps
// the same size on screen however far back the camera stands. Gains that
// come close together (a gong's links growing in one by one) add up on the
// label still showing, which pops again: the counter steps instead of
// labels piling up.
#include <array>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/base/Accessor.h"
#include "game/base/GameEvents.h"
#include "game/base/Types.h"

namespace game {

class M_Effects : public Manager<M_Effects> {
 public:
  static constexpr const char* kSceneObjectName = "M_Effects";

  static constexpr int kLabels = 3;
  static constexpr float kLabelSeconds = 0.9f;  // a label's whole life
  static constexpr float kAddUpSeconds = 0.45f;  // a gain this soon after the last adds to its label
  static constexpr float kLabelRise = 1.0f;     // m it rises over its life
  static constexpr float kLabelAbove = 0.7f;    // m above the top link it starts
  static constexpr float kLabelSizePerMetre = 0.075f;  // em size per metre from the camera
  static constexpr float kRipple = 0.07f;      // s between the bar's star markers popping
  static constexpr float kMarkerPop = 0.45f;   // the markers' swell, a share of their size
  static constexpr float kMarkerPopSeconds = 0.3f;

  Color labelColor{1.0f, 0.93f, 0.35f, 1.0f};
  Color labelOutline{0.35f, 0.2f, 0.05f, 1.0f};

  // One "+N" label.
  struct Label {
    engine::Ref<engine::TextMesh> text;
    int count = 0;
    float age = kLabelSeconds;  // s since it last popped; at kLabelSeconds it is gone
    float since = kLabelSeconds;  // s since its last gain
    bool Live() const { return age < kLabelSeconds; }
  };
  const std::array<Label, kLabels>& labels() const { return m_labels; }
  engine::ParticleSystem* sparkle() const { return m_sparkle.Get(); }

  void LateUpdate() override;  // after the players have moved

 protected:
  void SetUp() override;

 private:
  void See(const GameEvent& event);
  void CountUp(long long count);
  void StarPop(const GameEvent& event);
  void Place(Label& label);

  std::array<Label, kLabels> m_labels{};
  engine::Ref<engine::ParticleSystem> m_sparkle;
  GameEvents::Subscription m_subscription;
};

}  // namespace game
