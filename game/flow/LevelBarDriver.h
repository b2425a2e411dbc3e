#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/RoadSpline.h"

namespace game {

class Level;

// Drives the level bar from the current player's progress along the road
// while a level is played: the road up to the foot of the stairs fills the
// bar up to roadShare, the stairs from their foot to the far edge of the
// last step fill the rest. The star markers (0.3, 0.55, 0.8) therefore sit
// on the stairs: a chain that arrives long climbs far and earns more stars.
// A new level resets the bar (LevelBar::Initialize). The bar follows the
// player's distance, so it only goes back when the player does, and stands
// still from the frame after the level has ended.
class LevelBarDriver : public engine::Component {
 public:
  float roadShare = 0.2f;  // the part of the bar the road before the stairs fills

  // Where the stairs lie, in metres along the whole road. Without steps both
  // are the road's length: the road alone fills the bar up to roadShare.
  float stairsFoot() const { return m_foot; }
  float stairsTop() const { return m_top; }
  // The bar's value for a distance along the whole road.
  float ValueAt(float roadDistance) const;

  void LateUpdate() override;  // after the players have moved this frame

 private:
  void Measure(const Level& level);
  engine::Ref<Level> m_level;  // the level the bar was last reset for
  float m_foot = 0.0f;
  float m_top = 0.0f;
  bool m_playing = false;  // the level was being played at the last reading
};

}  // namespace game
