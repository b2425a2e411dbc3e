#pragma once
// The steering bot of `--autoplay`: it plays as a person would, through a
// finger on the on-screen joystick. It holds the joystick from the start of
// play and leans it against the chain's own lean, so the chain stays upright
// through turns, over hills and up the stairs.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Joystick;
}

namespace bot {

class Autopilot : public engine::Component {
 public:
  // Gains of the lean controller: stick per unit of lean (tip offset over
  // chain height) and per unit of lean rate (per second).
  float leanGain = 2.5f;
  float rateGain = 0.35f;
  int fingerId = 9;  // a finger no person uses

  void LateUpdate() override;
  void OnDisable() override;

  // The stick the bot would give for a chain leaning `lean` (right, forward;
  // tip offset over height) changing at `leanRate` per second.
  engine::Vector2 Steer(const engine::Vector2& lean, const engine::Vector2& leanRate) const;

 private:
  void Press(engine::Joystick& joystick);
  void Lean(engine::Joystick& joystick, const engine::Vector2& stick);
  void Lift();
  bool MeasureLean(engine::Vector2& lean) const;

  bool m_pressed = false;
  bool m_haveLean = false;
  engine::Vector2 m_lastLean{0.0f};
  engine::Vector2 m_point{0.0f};
};

}  // namespace bot
