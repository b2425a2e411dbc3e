#pragma once
// What the player sees of the feedback table's rows (game/menus/Feedback.h):
// the camera's shake (CameraShake, which leaves it out with reduced motion),
// "+N" rising from the top of the player's chain as it grows, and, for a
// star taken, a burst of sparkles where it stood and a ripple through the
// level bar's star markers. Everything it shows is made when it is created
// and reused, so a frame with labels rising allocates nothing.
//
// A label follows the chain's top as it runs, faces the camera, and keeps
// the same size on screen however far back the camera stands. It rises
// from beside the top link, but never into the band of the screen the
// level bar and the level's label take (nor off its sides): a tall chain's
// top stands close under the bar, and there its label rises beside it
// lower down. Gains that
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
  static constexpr float kLabelRise = 0.06f;    // of the screen's height it rises over its life
  static constexpr float kLabelAbove = 0.5f;    // m above the top link it starts
  // Canvas units (of the 1080 x 1920 layout) below the safe area's top that
  // a label's centre stays under: the level bar ends at 348, and the label
  // itself is about 140 high.
  static constexpr float kClearOfTheBar = 440.0f;
  static constexpr float kClearOfTheSides = 0.12f;  // of the screen's width
  static constexpr float kBeside = 0.15f;  // of the screen's width from the top link, toward the middle
  static constexpr float kNearer = 0.6f;   // of the top link's depth the label is drawn at
  static constexpr float kLabelSizePerMetre = 0.058f;  // em size per metre from the camera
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
