#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/time/Routine.h"

namespace game {

// A launcher in a level: from the moment it is enabled it throws a bullet
// from its launch point along the launch point's forward axis every
// `timeBetween` seconds (plus a frame), the first after `offset`. A lob
// slows down, turns and comes back; a straight shot keeps its speed.
class BulletThrower : public engine::Component {
 public:
  static constexpr float kMaxAngularVelocity = 10000.0f;  // rad/s: nothing holds the tumble back
  static constexpr float kTumble = 5.0f;                  // rad/s, at most, about each axis
  static constexpr float kLaunchPerHeight = 1.5f;         // launch speed per unit of height, m/s
  static constexpr float kReturnPerHeight = 1.75f;        // a lob's speed back at the end, per unit of height
  static constexpr float kStraightExtraTime = 50.0f;      // s a straight shot flies past its lob's time

  engine::Ref<engine::Transform> throwDirection;  // launch point; its forward is the throw direction
  bool tweenSpeed = false;   // true: the lob; false: the straight shot
  float offset = 0.0f;       // s before the first throw, >= 0
  float timeBetween = 1.0f;  // s between throws, >= 0
  float height = 7.0f;       // launch speed 1.5 x height m/s, > 0
  float gravity = 50.0f;     // a lob's change of speed in m/s², > 0; also sets the flight time

  // Presentation and clean-up, beyond the throw itself.
  engine::Ref<engine::Transform> barrel;  // kicks back a little at each throw (may be empty)
  float range = 15.0f;                    // m a bullet may fly from the launch point; 0: no limit

  // Starts throwing, each time the thrower is switched on.
  void OnEnable() override;
  // Throws one bullet; returns its flight time in seconds (0 when none could be thrown).
  float ThrowBullet();

 private:
  engine::Routine ThrowIE(float delay);
  void CheckValues();
  void Recoil();
  bool m_checked = false;
  float ReportOnce(const std::string& problem);  // one log line per thrower; returns 0
  bool m_reported = false;
};

}  // namespace game
