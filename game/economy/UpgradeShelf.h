#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Level;

// The shop before a level: shows `cards` while the level in play waits for
// its first touch (M_Upgrade::WaitsForFirstTouch). They rise into place when
// a level becomes ready and sink off the bottom of the screen at the first
// touch, then hide; while this object shows again they start where the
// level's state puts them, without a motion. Put it on an object that stays
// in view while the cards come and go (the play screen), not on the cards.
class UpgradeShelf : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> cards;
  float drop = 420.0f;      // canvas units the cards lie below their place when away
  float riseTime = 0.35f;   // s of unscaled time, easing out
  float sinkTime = 0.25f;   // s, easing in

  // 0 away, 1 in place.
  float shown() const { return m_shown; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Place();
  engine::Vector2 m_rest{0.0f};  // the cards' place, as built
  float m_shown = 0.0f;
};

}  // namespace game
